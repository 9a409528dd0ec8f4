// The process's own memory figures, from /proc/self/status (Linux).
#pragma once

#include <cstring>
#include <fstream>
#include <string>

namespace benchsupport {

// A field of /proc/self/status in kB ("VmHWM:" the peak resident size, "VmRSS:" the current
// one); 0 when the field is missing.
inline long statusKb(const char *field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return 0;
}

} // namespace benchsupport
