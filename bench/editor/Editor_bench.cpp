// The editor's open time, from createView to the first picture in the host's window: cold (a fresh
// process that has just loaded and initialised the plug-in, so the GUI is built and its images
// are read for the first time), cold over an index of 10,000 presets (HOME and XDG_DATA_HOME in a
// temporary folder), and reopened (the same instance, the GUI kept); and the built preset
// browser's opening over those presets. Needs an X display.
// --bundle=PATH times another bundle the same way (the JUCE reference of bench/juce-reference).
//
//     xvfb-run -a -s "-screen 0 1280x800x24" tools/x11-atoms/run_with_atoms.sh
//         build/<dir>/bench/editor/editor_bench [--bundle=PATH]

#include "platform/PlatformPaths.h"
#include "tests/support/TempDir.h"
#include "tools/vst3-testhost/EditorWindow.h"
#include "tools/vst3-testhost/PluginHost.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr const char* kColdFlag = "--cold-open";
constexpr const char* kIndexFlag = "--index-presets";
constexpr int kIndexedPresets = 10000;
constexpr int kIndexTimeoutMs = 600000;
// The layout the description places its components on, at 100 %: the header's PRESETS button and a
// square of the browser's result area, over the channel strips (window pixels at 100 %).
constexpr int kLayoutWidth = 800;
constexpr int kPresetsButtonX = 330 + 28;
constexpr int kPresetsButtonY = 16 + 12;
constexpr int kResultAreaX = 240;
constexpr int kResultAreaY = 390;
constexpr int kResultAreaSide = 30;
constexpr const char* kBundleFlag = "--bundle=";
// The cold child's figure, on a line of its own: the plug-in may print to the same output.
constexpr const char* kFigureTag = "editor-open-ms";
constexpr int kPaintTimeoutMs = 10000;

std::string sSelf;
std::string sBundle = TOLVA_BUNDLE_DIR;

// Opens the editor and waits for its first picture; the milliseconds it took, or -1.
double OpenAndTime(Vst3TestHost::PluginHost& ioHost, Vst3TestHost::EditorWindow& ioEditor)
{
    const auto start = std::chrono::steady_clock::now();
    if (!ioEditor.Open())
        return -1.0;
    if (!ioEditor.WaitUntilDrawn([&](int inMs) { ioHost.PumpMessages(inMs); }, kPaintTimeoutMs))
        return -1.0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool OpenHost(Vst3TestHost::PluginHost& ioHost)
{
    Vst3TestHost::ProcessConfig config;
    return ioHost.Open(sBundle, config);
}

// The child's part of the cold benchmark: one opening in this fresh process.
int RunColdOpen()
{
    Vst3TestHost::PluginHost host;
    if (!OpenHost(host))
        return 1;
    Vst3TestHost::EditorWindow editor(host);
    const double ms = OpenAndTime(host, editor);
    editor.Close();
    host.Unload();
    if (ms < 0)
        return 2;
    std::printf("\n%s %f\n", kFigureTag, ms);
    return 0;
}

// The presets the plug-in's index holds ("Preset_Id" rows), -1 while it cannot be read.
int IndexedPresets(const std::string& inDatabase)
{
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(inDatabase.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
    {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM Preset_Id", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            count = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

std::string PresetsFolder()
{
    return Corvane::Platform::ProgramDataFolder() + "Corvane/Presets";
}

// The child's part of the index's preparation: the plug-in indexes its presets folder when it is
// initialised; this waits until every preset is in.
int RunIndexing()
{
    Vst3TestHost::PluginHost host;
    if (!OpenHost(host))
        return 1;
    const std::string database = PresetsFolder() + "/db.db3";
    const bool indexed =
        host.PumpMessagesUntil([&] { return IndexedPresets(database) >= kIndexedPresets; }, kIndexTimeoutMs);
    host.Unload();
    return indexed ? 0 : 2;
}

// Runs this program again with a flag; the figure it printed, or -1.
double RunChild(const char* inFlag)
{
    const std::string command = "'" + sSelf + "' " + inFlag + " '" + kBundleFlag + sBundle + "'";
    FILE* child = popen(command.c_str(), "r");
    double ms = 0.0;
    char line[512];
    while (child && std::fgets(line, sizeof line, child))
        if (std::strncmp(line, kFigureTag, std::strlen(kFigureTag)) == 0)
            ms = std::atof(line + std::strlen(kFigureTag));
    return child && pclose(child) == 0 ? ms : -1.0;
}

void TimeColdOpenings(benchmark::State& ioState)
{
    for (auto _ : ioState)
    {
        const double ms = RunChild(kColdFlag);
        if (ms <= 0)
        {
            ioState.SkipWithError("the editor did not open in the child process");
            return;
        }
        ioState.SetIterationTime(ms / 1000.0);
    }
}

void BM_EditorOpenCold(benchmark::State& ioState)
{
    TimeColdOpenings(ioState);
}
BENCHMARK(BM_EditorOpenCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// 10,000 user presets (plugin_bench's preset tree) in a temporary HOME and XDG_DATA_HOME, indexed
// by a first instance in a child; both variables are restored when it goes.
class IndexedPresetHome
{
public:
    IndexedPresetHome()
    {
        if (const char* home = std::getenv("HOME"))
            mOldHome = home;
        if (const char* data = std::getenv("XDG_DATA_HOME"))
            mOldData = data;
        const std::string data = mHome.Path() + "/data";
        setenv("HOME", mHome.Path().c_str(), 1);
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        const std::string writeTree =
            std::string(TOLVA_PRESET_TREE_PROGRAM) + " '" + data + "' " + std::to_string(kIndexedPresets);
        if (std::system(writeTree.c_str()) != 0)
            mError = "the presets could not be written";
        else if (RunChild(kIndexFlag) < 0)
            mError = "the first instance did not index the presets";
    }
    ~IndexedPresetHome()
    {
        setenv("HOME", mOldHome.c_str(), 1);
        if (mOldData)
            setenv("XDG_DATA_HOME", mOldData->c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    // Empty when the index is ready.
    const std::string& Error() const { return mError; }

private:
    testsupport::TempDir mHome;
    std::string mOldHome;
    std::optional<std::string> mOldData;
    std::string mError;
};

void BM_EditorOpenColdWith10000Presets(benchmark::State& ioState)
{
    const IndexedPresetHome home;
    if (!home.Error().empty())
        ioState.SkipWithError(home.Error().c_str());
    else
        TimeColdOpenings(ioState);
}
BENCHMARK(BM_EditorOpenColdWith10000Presets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A click at a point of the description's 800-pixel-wide layout, through the X server.
void ClickAt(Vst3TestHost::EditorWindow& ioEditor, int inLayoutX, int inLayoutY)
{
    Steinberg::ViewRect size;
    ioEditor.GetView()->getSize(&size);
    const double scale = static_cast<double>(size.getWidth()) / kLayoutWidth;
    int originX = 0;
    int originY = 0;
    ioEditor.GetWindowOrigin(originX, originY);
    Display* display = ioEditor.GetDisplay();
    XTestFakeMotionEvent(display, -1, originX + static_cast<int>(inLayoutX * scale),
                         originY + static_cast<int>(inLayoutY * scale), CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);
}

// The header's PRESETS button opens the built browser over 10,000 indexed presets: from the click
// to the first picture of the browser's result area (the channel strips' pixels there change).
void BM_BrowserOpenWith10000Presets(benchmark::State& ioState)
{
    const IndexedPresetHome home;
    Vst3TestHost::PluginHost host;
    if (!home.Error().empty() || !OpenHost(host))
    {
        ioState.SkipWithError(home.Error().empty() ? host.GetLastError().c_str() : home.Error().c_str());
        return;
    }
    Vst3TestHost::EditorWindow editor(host);
    if (OpenAndTime(host, editor) < 0)
    {
        ioState.SkipWithError("the editor did not open");
        return;
    }
    const auto resultArea = [&] {
        return editor.GetPixels(kResultAreaX, kResultAreaY, kResultAreaSide, kResultAreaSide);
    };
    for (auto _ : ioState)
    {
        host.PumpMessages(300);
        const auto strips = resultArea();
        const auto start = std::chrono::steady_clock::now();
        ClickAt(editor, kPresetsButtonX, kPresetsButtonY);
        const bool shown = host.PumpMessagesUntil([&] { return resultArea() != strips; }, kPaintTimeoutMs);
        ioState.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        ClickAt(editor, kPresetsButtonX, kPresetsButtonY);
        if (!shown)
        {
            ioState.SkipWithError("the browser did not open");
            break;
        }
    }
    editor.Close();
    host.Unload();
}
BENCHMARK(BM_BrowserOpenWith10000Presets)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_EditorOpenReopened(benchmark::State& ioState)
{
    Vst3TestHost::PluginHost host;
    if (!OpenHost(host))
    {
        ioState.SkipWithError(host.GetLastError().c_str());
        return;
    }
    Vst3TestHost::EditorWindow editor(host);
    // The first opening builds the GUI; the timed ones find it built.
    if (OpenAndTime(host, editor) < 0)
    {
        ioState.SkipWithError("the editor did not open");
        return;
    }
    editor.Close();
    for (auto _ : ioState)
    {
        const double ms = OpenAndTime(host, editor);
        editor.Close();
        host.PumpMessages(5);
        if (ms < 0)
        {
            ioState.SkipWithError("the editor did not reopen");
            return;
        }
        ioState.SetIterationTime(ms / 1000.0);
    }
    host.Unload();
}
BENCHMARK(BM_EditorOpenReopened)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    sSelf = argv[0];
    bool cold = false;
    bool index = false;
    std::vector<char*> benchmarkArgs;
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], kColdFlag) == 0)
            cold = true;
        else if (std::strcmp(argv[i], kIndexFlag) == 0)
            index = true;
        else if (std::strncmp(argv[i], kBundleFlag, std::strlen(kBundleFlag)) == 0)
            sBundle = argv[i] + std::strlen(kBundleFlag);
        else
            benchmarkArgs.push_back(argv[i]);
    if (cold)
        return RunColdOpen();
    if (index)
        return RunIndexing();
    if (!std::getenv("DISPLAY"))
    {
        std::fprintf(stderr, "editor_bench needs an X display (xvfb-run)\n");
        return 1;
    }
    argc = static_cast<int>(benchmarkArgs.size());
    argv = benchmarkArgs.data();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
