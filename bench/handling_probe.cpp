// Prints how the shipped bus handles, measured through the real physics on a flat road,
// for each way of driving it:  build/bench/handling_probe [gamepad|keyboard|touch-buttons|touch-wheel]
#include <cstdio>
#include <cstring>

#include "support/HandlingProbe.h"

using namespace velmora::test;

int main(int argc, char** argv) {
    const DrivingDevice all[] = {DrivingDevice::Gamepad, DrivingDevice::Keyboard, DrivingDevice::TouchButtons,
                                 DrivingDevice::TouchWheel};
    const char* names[] = {"gamepad", "keyboard", "touch-buttons", "touch-wheel"};
    for (int i = 0; i < 4; ++i) {
        if (argc > 1 && std::strcmp(argv[1], names[i]) != 0) continue;
        std::printf("== %s\n", device_name(all[i]));
        for (const auto& line : describe(measure_handling(all[i]))) std::printf("  %s\n", line.c_str());
        std::fflush(stdout);
    }
    return 0;
}
