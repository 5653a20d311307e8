// ekyc-modelkit: builds the module's model files.
//   ekyc-modelkit build --upstream DETECTOR.tflite --out ASSETS_DIR
//   ekyc-modelkit copy IN.tflite OUT.tflite     (read and rewrite without changes)

#include "tools/modelkit/src/model_io.h"
#include "tools/modelkit/src/model_set.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: ekyc-modelkit build --upstream DETECTOR.tflite --out ASSETS_DIR\n"
                         "       ekyc-modelkit copy IN.tflite OUT.tflite\n");
    // Status 2 marks a command line that matched no form, while fail() returns 1 for a command
    // that was understood but did not succeed.
    return 2;
}

int fail(const std::string &message)
{
    std::fprintf(stderr, "ekyc-modelkit: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    // Dropping the program name makes args[0] the subcommand. Each size test runs before any
    // indexing, so a full build command, with its five arguments, is the only shape that reaches
    // args[4].
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 5 && args[0] == "build" && args[1] == "--upstream" && args[3] == "--out") {
        if (auto problem = ekyc_modelkit::writeModelSet(args[2], args[4]))
            return fail(*problem);
        return 0;
    }
    if (args.size() == 3 && args[0] == "copy") {
        auto model = ekyc_modelkit::readModel(std::filesystem::path(args[1]));
        if (!model)
            return fail(model.error());
        const auto bytes = ekyc_modelkit::serializeModel(**model);
        // The output path doubles as the asset name here, so a contract applies only if
        // findModelContract recognises that path as typed.
        if (auto problem = ekyc_modelkit::checkWithRuntime(bytes, args[2]))
            return fail(*problem);
        if (auto problem = ekyc_modelkit::writeModel(bytes, args[2]))
            return fail(*problem);
        return 0;
    }
    return usage();
}
