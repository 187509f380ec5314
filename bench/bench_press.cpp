// The presses a user makes, on the real window offscreen: the first press in
// an empty folder (both tables built, then the report), a later press on the
// longest walk (back to back, and at a user's pace), and the two table
// operations alone; and their floors: for a later press one durable save of
// the report, for the first the same work in plain C++. Then the worst the
// window can be given: tables that are damaged, crafted or huge, the longest
// input, a 100 MB paste into either field, the biggest paste the result list
// takes; each must leave the window responsive within 1 s, and a press after
// that paste must answer within 100 ms.
#include "SaveFile.h"
#include "Unit1.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace {

TForm1* form = nullptr;

void clearFolder()
{
    QDir dir(QDir::currentPath());
    for (const QString& name : dir.entryList(QDir::Files))
        dir.remove(name);
}

// The number in the field, shown, as a user types it.
void typeNumber(const char* input)
{
    form->Edit1->setText(QString::fromLatin1(input));
    QApplication::processEvents();
}

// A click on "因数分解" and the repaint of what it shows (a function of its
// own, for a profiler to single out).
[[gnu::noinline]] void click()
{
    form->Button4->click();
    QApplication::processEvents();
    benchmark::ClobberMemory(); // not a tail call: a profiler sees the repaint inside it
}

void press(const char* input)
{
    typeNumber(input);
    click();
}

// The presses are timed from the click: the typing before it is not theirs.
void ColdPress(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        clearFolder();
        typeNumber("2147483646");
        state.ResumeTiming();
        click();
    }
}

// A user's pace: each press, and each save measured against it, comes after
// the same idle, as a press follows the typing. After idle the disk is
// slower to confirm, and the processor's caches have gone cold for the
// press's own work as well.
constexpr auto kUserPace = std::chrono::milliseconds(20);

// The longest walk typed, then idle, neither timed.
void typeLongestWalk(benchmark::State& state, std::chrono::milliseconds idle)
{
    state.PauseTiming();
    typeNumber("2147483647");
    std::this_thread::sleep_for(idle);
    state.ResumeTiming();
}

void laterPresses(benchmark::State& state, std::chrono::milliseconds idle)
{
    clearFolder();
    press("2147483646");
    for (auto _ : state) {
        typeLongestWalk(state, idle);
        click();
    }
}

void WarmPress(benchmark::State& state) { laterPresses(state, {}); }

// A later press within 64 bits, where the library answers within the press:
// the largest 64-bit prime (the walk over the whole table, then the
// library's proof) and a product of the two largest 32-bit primes (the
// whole table, then the library's factorisation).
void WarmPress64(benchmark::State& state)
{
    const char* input = state.range(0) == 0 ? "18446744073709551557" : "18446743979220271189";
    clearFolder();
    press(input);
    for (auto _ : state) {
        state.PauseTiming();
        typeNumber(input);
        state.ResumeTiming();
        click();
    }
}
void WarmPressAfterIdle(benchmark::State& state) { laterPresses(state, kUserPace); }

// The report of the longest walk, saved once by a press.
AnsiString longestWalkReport()
{
    clearFolder();
    press("2147483647");
    return form->Memo2->Lines->Text();
}

// The floor of a press: one durable save (write, fdatasync, rename, the
// folder's fsync) of the report a warm press writes, in the same folder.
void DurableSave(benchmark::State& state)
{
    const AnsiString report = longestWalkReport();
    for (auto _ : state)
        SaveFileDurably("2147483647.txt", report);
}

void DurableSaveAfterIdle(benchmark::State& state)
{
    const AnsiString report = longestWalkReport();
    for (auto _ : state) {
        typeLongestWalk(state, kUserPace);
        SaveFileDurably("2147483647.txt", report);
    }
}

// The floor of a first press: both tables built by the same method in plain
// C++ (a sieve up to 1,000; every n up to 100,000 divided by its primes up
// to √n rounded), their text in the same form, and the three durable saves
// the press makes: the two tables and the report.
void appendLine(std::string& text, int n)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    text.append(digits, end);
    text += "\r\n";
}

void ColdFloor(benchmark::State& state)
{
    clearFolder();
    press("2147483646");
    const AnsiString report = form->Memo2->Lines->Text();
    // The names the press saves the tables under, as they are on the disk.
    const QByteArray smallName = QFile::encodeName(QStringLiteral("素数.txt"));
    const QByteArray largeName = QFile::encodeName(QStringLiteral("素数.dll"));
    for (auto _ : state) {
        state.PauseTiming();
        clearFolder();
        state.ResumeTiming();
        std::array<bool, 1001> composite{};
        std::vector<int> small;
        std::string smallText;
        for (int n = 2; n <= 1000; ++n) {
            if (composite[std::size_t(n)])
                continue;
            small.push_back(n);
            appendLine(smallText, n);
            for (int m = 2 * n; m <= 1000; m += n)
                composite[std::size_t(m)] = true;
        }
        SaveFileDurably(smallName, smallText);
        std::string largeText = smallText;
        for (int n = 1001; n <= 100000; ++n) {
            const int bound = int(std::lround(std::sqrt(double(n))));
            for (std::size_t i = 0; i + 1 < small.size(); ++i) {
                if (n % small[i] == 0)
                    break;
                if (small[i + 1] > bound) {
                    appendLine(largeText, n);
                    break;
                }
            }
        }
        SaveFileDurably(largeName, largeText);
        SaveFileDurably("2147483646.txt", report);
        benchmark::DoNotOptimize(largeText.data());
    }
}

void LargeTableBuild(benchmark::State& state)
{
    clearFolder();
    form->Button1Click(form);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(QStringLiteral("素数.dll"));
        state.ResumeTiming();
        form->Button3Click(form);
    }
}

void LoadLargeTable(benchmark::State& state)
{
    clearFolder();
    press("2147483646");
    for (auto _ : state)
        form->Memo1->Lines->LoadFromFile(Sjis("素数.dll"), 65718);
}

// A press that ends in an error box, up to the box: the handler's work and
// the repaint of what it left on screen. A damaged table is built anew on
// the way, its box answered.
void pressUntilTheBox(const QString& input)
{
    form->Edit1->setText(input);
    try {
        form->Button4Click(form);
    } catch (const Exception&) {
    }
    QApplication::processEvents();
}

enum Hostile { OneMegabyteLine, CraftedSmallTable, SparseLargeTable };

void HostileTable(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        clearFolder();
        QFile table(QString::fromUtf8(state.range(0) == SparseLargeTable ? "素数.dll" : "素数.txt"));
        table.open(QIODevice::WriteOnly);
        if (state.range(0) == OneMegabyteLine)
            table.write(QByteArray(1 << 20, '7'));
        else if (state.range(0) == CraftedSmallTable)
            table.write(QByteArray("2\r\n").repeated(100000) + "1\r\n");
        else
            table.resize(qint64(2) << 30);
        table.close();
        state.ResumeTiming();
        pressUntilTheBox(QStringLiteral("12"));
    }
    clearFolder();
}

void LongestInput(benchmark::State& state)
{
    // 1,024 characters, zeros then 12: too long a name for its report.
    clearFolder();
    press("12");
    const QString input = QString(1022, u'0') + "12";
    for (auto _ : state)
        pressUntilTheBox(input);
}

// Ctrl+V into a control, with the clipboard holding text, until the window
// has laid out and painted what it took.
void pasteInto(QWidget* control)
{
    control->setFocus();
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(control, &paste);
    QApplication::processEvents();
    form->repaint();
}

// 100 MB pasted into either field, in one line: refused whole, at once.
void HundredMegabytePaste(benchmark::State& state)
{
    QGuiApplication::clipboard()->setText(QString(100 << 20, u'7'));
    QWidget* const control = state.range(0) == 0 ? static_cast<QWidget*>(form->Edit1) : form->Memo2;
    for (auto _ : state) {
        state.PauseTiming();
        form->Edit1->clear();
        form->Memo2->clear();
        state.ResumeTiming();
        pasteInto(control);
    }
    QGuiApplication::clipboard()->clear();
}

// The most the result list takes from the user, in one line with no break
// (the slowest text to lay out), pasted; then the press after it, which
// takes it in and replaces it by its report.
const QString kBiggestPaste(TMemo::LongestUserText, u'7');

void BiggestPasteIntoTheResults(benchmark::State& state)
{
    QGuiApplication::clipboard()->setText(kBiggestPaste);
    for (auto _ : state) {
        state.PauseTiming();
        form->Memo2->clear();
        QApplication::processEvents();
        state.ResumeTiming();
        pasteInto(form->Memo2);
    }
    QGuiApplication::clipboard()->clear();
}

void PressAfterTheBiggestPasteIntoTheResults(benchmark::State& state)
{
    clearFolder();
    press("12");
    QGuiApplication::clipboard()->setText(kBiggestPaste);
    for (auto _ : state) {
        state.PauseTiming();
        form->Memo2->selectAll();
        pasteInto(form->Memo2);
        state.ResumeTiming();
        press("12");
    }
    QGuiApplication::clipboard()->clear();
}

BENCHMARK(DurableSave)->Unit(benchmark::kMicrosecond);
BENCHMARK(ColdFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(ColdPress)->Unit(benchmark::kMicrosecond);
BENCHMARK(WarmPress)->Unit(benchmark::kMicrosecond);
BENCHMARK(WarmPress64)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(DurableSaveAfterIdle)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(WarmPressAfterIdle)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(LargeTableBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadLargeTable)->Unit(benchmark::kMicrosecond);
BENCHMARK(HostileTable)
    ->Unit(benchmark::kMillisecond)
    ->ArgName("table")
    ->Arg(OneMegabyteLine)
    ->Arg(CraftedSmallTable)
    ->Arg(SparseLargeTable);
BENCHMARK(LongestInput)->Unit(benchmark::kMillisecond);
BENCHMARK(HundredMegabytePaste)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BiggestPasteIntoTheResults)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PressAfterTheBiggestPasteIntoTheResults)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication host(argc, argv);
    TApplication application;
    Application->Initialize();
    Application->CreateForm(form);
    form->show();
    QApplication::processEvents();
    // A damaged table is built anew and the user told so in a box: the box
    // is answered at once, as a user would.
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->buttons().value(0)->click();
    });
    answer.start(1);

    QTemporaryDir work;
    QDir::setCurrent(work.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
