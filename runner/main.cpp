// vexmor-run: the headless runner. Runs a cartridge for a number of frames and writes the
// picture, the probe's dump and the machine state for scripts and tests.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "runner/options.h"
#include "runner/runner.h"

int main(int argc, char** argv) {
    try {
        const std::vector<std::string> args(argv + 1, argv + argc);
        const vexmor::ParsedArguments parsed = vexmor::ParseArguments(args);
        switch (parsed.outcome) {
            case vexmor::ParseOutcome::Help:
                std::cout << vexmor::UsageText();
                return vexmor::kExitOk;
            case vexmor::ParseOutcome::Error:
                std::cerr << "vexmor-run: " << parsed.error << "\nTry 'vexmor-run --help'.\n";
                return vexmor::kExitUsage;
            case vexmor::ParseOutcome::Run: break;
        }
        return vexmor::RunCartridge(parsed.options, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "vexmor-run: " << e.what() << '\n';
        return vexmor::kExitFileError;
    }
}
