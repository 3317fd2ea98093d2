// Writes the date fuzzer's seed corpus into a folder: a layout line, then a
// date that fits it or an ISO date, at the edges of the calendar.
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tarnsplit-date-fuzz-seeds FOLDER\n", stderr);
        return 2;
    }
    const char* const seeds[] = {
        "\n2024-02-29T23:59:59.123456789+05:30",
        "\n0000-01-01",
        "\n9999-12-31 24:00",
        "\n1969-12-31T23:59:59.75Z",
        "mm/dd/yyyy HH:MM:SS PM\n4/23/2019 7:11:11 AM",
        "dd-mmm-yyyy\n29-FEB-2024",
        "yyyymmdd\n20240229",
        "dd mmmm yy HH:MM:SS.FFF\n31 December 68 23:59:59.9995",
        "yyyy-mm-ddTHH:MM\n2021-03-01T00:00",
    };
    int k = 0;
    for (const char* seed : seeds) {
        const std::string path = std::string(argv[1]) + "/seed-" + std::to_string(k++);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file) return 1;
        std::fputs(seed, file);
        std::fclose(file);
    }
    return 0;
}
