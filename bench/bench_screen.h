#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <vector>

// What the benchmarks of screens share: an application that draws offscreen,
// their numeric arguments, and the figures of their runs in milliseconds.
namespace Bench {

class OffscreenApplication : public QApplication
{
public:
    OffscreenApplication(int &argc, char **argv)
        : QApplication(offscreen(argc), argv)
    {
    }

    // The index-th argument as a whole number; fallback when it is not given.
    int argument(int index, int fallback) const
    {
        const QStringList args = arguments();
        return args.size() > index ? args[index].toInt() : fallback;
    }

private:
    // The platform is chosen before the application is built.
    static int &offscreen(int &argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};

inline double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

inline double p95(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms[std::min(ms.size() - 1, std::size_t(0.95 * double(ms.size())))];
}

inline double elapsedMs(const QElapsedTimer &clock)
{
    return double(clock.nsecsElapsed()) / 1e6;
}

} // namespace Bench
