// The presses a user makes, on the real window offscreen: the first press in
// an empty folder (both tables built, then the report), a later press on the
// longest walk, and the two table operations alone.
#include "Unit1.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

TForm1* form = nullptr;

void clearFolder()
{
    QDir dir(QDir::currentPath());
    for (const QString& name : dir.entryList(QDir::Files))
        dir.remove(name);
}

// A click on "因数分解" and the repaint of what it shows.
void press(const char* input)
{
    form->Edit1->setText(QString::fromLatin1(input));
    form->Button4->click();
    QApplication::processEvents();
}

void ColdPress(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        clearFolder();
        state.ResumeTiming();
        press("2147483646");
    }
}

void WarmPress(benchmark::State& state)
{
    clearFolder();
    press("2147483646");
    for (auto _ : state)
        press("2147483647");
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
        form->Memo1->Lines->LoadFromFile(Sjis("素数.dll"));
}

BENCHMARK(ColdPress)->Unit(benchmark::kMicrosecond);
BENCHMARK(WarmPress)->Unit(benchmark::kMicrosecond);
BENCHMARK(LargeTableBuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(LoadLargeTable)->Unit(benchmark::kMicrosecond);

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

    QTemporaryDir work;
    QDir::setCurrent(work.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
