/*
 * Checks how ChooseOperation picks among a type's operations of one name, given words, an optional
 * whole text and leave to drop the words. Callee supplies the overloads, Described records them in
 * a StructInfo, and a table of cases states which one is taken and with what arguments. The method
 * bodies are empty because the choice is examined and nothing is invoked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Describer.h"
#include "engine/scene/OperationCall.h"
#include "engine/scene/TypeInfo.h"

using namespace engine;

namespace {

struct Callee {
    void Ping() {}
    void Add(int) {}
    void Add(int, int) {}
    void Say(std::string) {}
    void Pair(std::string, std::string) {}
    void Pair(std::string) {}
};

// Fills info through the Describer, which works on the local variable, so all operations are in it
// before it is returned. Add and Pair need the casts: the address of an overloaded method names no
// single function until a signature is given. Pair's two-text form is registered ahead of its
// one-text form.
StructInfo Described() {
    StructInfo info;
    Describer<Callee> d(info);
    d.Operation("Ping", &Callee::Ping)
        .Operation("Add", static_cast<void (Callee::*)(int)>(&Callee::Add))
        .Operation("Add", static_cast<void (Callee::*)(int, int)>(&Callee::Add))
        .Operation("Say", &Callee::Say)
        .Operation("Pair", static_cast<void (Callee::*)(std::string, std::string)>(&Callee::Pair))
        .Operation("Pair", static_cast<void (Callee::*)(std::string)>(&Callee::Pair));
    return info;
}

// The one rule both the driver's call and a scene file's call follow.
TEST(ChooseOperation, PicksByTheNumberOfArguments) {
    const StructInfo info = Described();
    const std::string whole = "hello to you";
    const std::vector<std::string> none, one{"1"}, two{"1", "2"}, three{"hello", "to", "you"};
    struct Case {
        const char* name;
        std::vector<std::string> words;
        // Null means that no whole text is offered, as opposed to an empty one.
        const std::string* wholeText;
        // Lets an operation without parameters be chosen although a word was given: Ping with "1"
        // is taken with this set and refused without it.
        bool mayDrop;
        int takes;                       // the chosen operation's number of parameters, -1 for none
        std::vector<std::string> given;  // what it is handed
    };
    const Case cases[] = {
        {"Add", one, nullptr, false, 1, one},
        {"Add", two, nullptr, false, 2, two},
        {"Add", three, nullptr, false, -1, {}},
        {"Add", none, nullptr, false, -1, {}},
        {"Nope", one, nullptr, false, -1, {}},
        // One taking a text takes the whole text, words or not ...
        {"Say", three, &whole, false, 1, {whole}},
        {"Say", none, &whole, false, 1, {whole}},
        {"Say", three, nullptr, false, -1, {}},
        // ... unless another takes exactly as many words.
        {"Pair", two, &whole, false, 2, two},
        {"Pair", three, &whole, false, 1, {whole}},
        // An event's value is dropped for an operation taking none.
        {"Ping", one, nullptr, true, 0, {}},
        {"Ping", one, nullptr, false, -1, {}},
        {"Add", one, nullptr, true, 1, one},
    };
    for (const Case& c : cases) {
        OperationChoice chosen = ChooseOperation(info, c.name, {c.words, c.wholeText, c.mayDrop});
        std::string label = std::string(c.name) + " with " + std::to_string(c.words.size()) + " word(s)";
        // The cases expecting no operation end here, as there is nothing further to read. For the
        // others the ASSERT below must come before the first dereference of chosen.operation.
        if (c.takes < 0) {
            EXPECT_EQ(chosen.operation, nullptr) << label;
            continue;
        }
        ASSERT_NE(chosen.operation, nullptr) << label;
        EXPECT_EQ(static_cast<int>(chosen.operation->parameterTypes.size()), c.takes) << label;
        EXPECT_EQ(std::vector<std::string>(chosen.arguments.begin(), chosen.arguments.end()), c.given)
            << label;
    }
    EXPECT_EQ(ArgumentCounts(info, "Add"), "1 or 2");
}

}  // namespace
