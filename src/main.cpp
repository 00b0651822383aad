/*
 * Hands the command line to the application and returns its result.
 */
#include "engine/app/Application.h"

int main(int argc, char** argv) {
    return engine::Application::Main(argc, argv);
}
