// Started by the process tests: prints the descriptors that it was started with, as numbers in increasing order
// with a blank between them, on standard output, or into the file named by its one argument.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>

int main(int argc, char** argv)
{
    DIR* listing = opendir("/proc/self/fd");
    if (!listing)
        return 1;
    std::vector<int> descriptors;
    while (const dirent* entry = readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && std::atoi(name.c_str()) != dirfd(listing))
            descriptors.push_back(std::atoi(name.c_str()));
    }
    closedir(listing);
    std::sort(descriptors.begin(), descriptors.end());
    std::string text;
    for (const int descriptor : descriptors)
        text += (text.empty() ? "" : " ") + std::to_string(descriptor);
    FILE* out = argc > 1 ? std::fopen(argv[1], "w") : stdout;
    return out && std::fputs(text.c_str(), out) >= 0 && std::fclose(out) == 0 ? 0 : 1;
}
