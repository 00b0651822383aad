#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SceneObject;

// What reading one scene or template file keeps track of: where in the file it is (for messages that
// name the file, the place and the fault) and the references to resolve once every object is built.
class DataReader {
  public:
    // Resolves "path" or "path:Type" to an object; returns false and fills the error when it can't.
    using Assign =
        std::function<bool(SceneObject* target, std::string_view componentType, std::string& error)>;

    explicit DataReader(std::string file) : file_(std::move(file)) {}

    const std::string& File() const { return file_; }
    std::string Place() const;  // the current JSON path, as "objects[2].components[0].walkSpeed"
    void Enter(std::string_view key);
    void Enter(std::size_t index);
    void Leave() { places_.pop_back(); }

    void Fail(std::string_view fault);
    const std::vector<std::string>& Errors() const { return errors_; }
    bool Failed() const { return !errors_.empty(); }

    void ResolveLater(std::string reference, Assign assign);
    // Runs the pending references against the objects of the file; `find` maps a path to its object.
    void ResolveAll(const std::function<SceneObject*(std::string_view path)>& find);

  private:
    struct Pending {
        std::string reference, place;
        Assign assign;
    };
    std::string file_;
    std::vector<std::string> places_;
    std::vector<std::string> errors_;
    std::vector<Pending> pending_;
};

// Enters a place in the file for the lifetime of the scope.
class DataPlace {
  public:
    template <class Key>
    DataPlace(DataReader& reader, Key key) : reader_(reader) {
        reader_.Enter(key);
    }
    ~DataPlace() { reader_.Leave(); }
    DataPlace(const DataPlace&) = delete;
    DataPlace& operator=(const DataPlace&) = delete;

  private:
    DataReader& reader_;
};

}  // namespace engine
