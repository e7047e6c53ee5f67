/*
 * Lays out one open statistics screen as tree nodes: a window with a table of totals, then a bar
 * plot of income. Nothing is kept between builds; the figures are read afresh from the scene's
 * Statistics, whose open state decides both whether Build adds nodes and what Modal answers. A
 * running y walks down the window, so each block starts where the one before it ended and the plot
 * takes the height that is left.
 */
#include "view/StatisticsView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/Constant.h"
#include "core/Utilities.h"
#include "features/Statistics.h"
#include "game/GameScene.h"
#include "ui/ViewCamera.h"
#include "ui/ViewShapes.h"
#include "ui/ViewTree.h"

namespace {

using namespace shapes;

std::string Count(std::int32_t count) { return Utilities::FormatCash(count); }

std::string Duration(double seconds) {
    // Casting a double beyond the int32 range is undefined behaviour, so longer times are held at
    // the largest int32 first.
    const double held = std::min(seconds, static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    return Utilities::ConvertTime(static_cast<std::int32_t>(held));
}

} // namespace

// The palette is chosen once, from the mineral the scene has at construction.
StatisticsView::StatisticsView(GameScene& scene)
    : statistics(scene.statistics), palette(ViewPalette::For(scene.controller.GetMineral())) {}

// ViewStage switches the mine's drag off while one of its overlays answers true here.
bool StatisticsView::Modal() const { return statistics.IsOpen(); }

void StatisticsView::Build(ViewTree& tree, const ViewCamera& camera, double /*time*/) {
    if (!statistics.IsOpen()) return;
    tree.BeginInterface();
    const Statistics::Properties& p = statistics.Property();
    const ViewRect w{30, 110, camera.ScreenWidth() - 60, 740};
    Window(tree, palette, camera, w, "Statistics", "statistics");
    CloseButton(tree, palette, w, statistics.closeButton, "statistics");

    const struct {
        const char* name;
        std::string value;
    } rows[] = {
        {"Cash earned", Utilities::FormatCash(p.cashEarned)},
        {"Since the last prestige", Utilities::FormatCash(p.cashSincePrestige)},
        {"Time played", Duration(p.playSeconds)},
        {"Shafts bought", Count(p.shaftsBought)},
        {"Managers hired", Count(p.managersHired)},
        {"Prestiges", Count(p.prestiges)},
        {"Videos watched", Count(p.videosWatched)},
        {"Best income", Utilities::FormatCash(p.bestIncome) + std::string(Constant::perSeconds)},
    };
    // Eight rows of 44 (40 plus a gap of 4) take y from 166 to 518. The plot then starts at 562
    // and is 264 high, so each further row costs it 44.
    float y = w.y + 56;
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const ViewRect r{w.x + 24, y, w.w - 48, 40};
        const ViewColor shade = i % 2 == 0 ? palette.creamDark : palette.cream.Scaled(0.98F);
        Panel(tree, r, shade, shade, 12, 0);
        Text(tree, {r.x + 14, r.y, r.w * 0.6F, r.h}, rows[i].name, 19, palette.text, false, ViewAlign::Left);
        Text(tree, {r.x + r.w * 0.55F, r.y, r.w * 0.45F - 14, r.h}, rows[i].value, 20, palette.text, true,
             ViewAlign::Right)
            .id = fmt::format("statistics.row.{}", i);
        y += 44;
    }

    // The plot: the newest income on the right.
    y += 10;
    const std::vector<double>& samples = p.incomeSamples;
    const double span = static_cast<double>(samples.size()) * Statistics::kSampleSeconds;
    Text(tree, {w.x, y, w.w, 28},
         samples.empty() ? std::string("Income per second") : fmt::format("Income per second, last {}", Duration(span)),
         20, palette.text, true)
        .id = "statistics.plotTitle";
    y += 34;
    const ViewRect chart{w.x + 24, y, w.w - 48, w.Bottom() - y - 24};
    Panel(tree, chart, palette.creamDark, palette.creamDark, 12, 0).id = "statistics.plot";
    if (samples.empty()) {
        Text(tree, chart, "Play a quarter hour to see your income here.", 18, palette.text, false).id =
            "statistics.plotEmpty";
        // Leaving here keeps the code below from dividing by zero columns and from reading the
        // maximum of an empty list.
        return;
    }
    const std::size_t columns = std::min<std::size_t>(samples.size(), kColumns);
    // Rounded up, so the bars never outnumber kColumns. With 100 samples, per is 2 and 50 bars are
    // drawn; with 200 it is 3, giving 67 bars.
    const std::size_t per = (samples.size() + columns - 1) / columns;
    std::vector<double> means;
    // Gathered from the newest back, so the last column is always the latest play.
    for (std::size_t end = samples.size(); end > 0;) {
        const std::size_t begin = end > per ? end - per : 0;
        double sum = 0;
        for (std::size_t i = begin; i < end; ++i)
            sum += samples[i];
        // The oldest group may be short, so it is divided by its own count: of 200 samples in
        // threes, the last group gathered holds 2.
        means.push_back(sum / static_cast<double>(end - begin));
        end = begin;
    }
    std::reverse(means.begin(), means.end());
    // The scale comes from the means, so the figure shown can be lower than the best single
    // sample.
    const double top = *std::max_element(means.begin(), means.end());
    const ViewRect inner = chart.Inset(12);
    const float plotTop = inner.y + 24;
    const float plotHeight = inner.Bottom() - plotTop;
    Text(tree, {inner.x, inner.y, inner.w, 22}, Utilities::FormatCash(top) + std::string(Constant::perSeconds), 16,
         palette.text, true, ViewAlign::Left)
        .id = "statistics.plotTop";
    // A short record is drawn in wider columns, still from the right.
    const float width = inner.w / static_cast<float>(std::max<std::size_t>(means.size(), kColumns / 4));
    const float left = inner.Right() - width * static_cast<float>(means.size());
    for (std::size_t i = 0; i < means.size(); ++i) {
        // With no income at all top is 0, and the check avoids dividing by it.
        const auto share = static_cast<float>(top > 0 ? means[i] / top : 0);
        // A column without income still shows as a sliver 2 high.
        const float h = std::max(2.0F, plotHeight * share);
        Panel(tree, {left + width * static_cast<float>(i), inner.Bottom() - h, std::max(1.0F, width - 1), h},
              palette.greenTop, palette.greenBottom, 0, 0);
    }
}
