// The layout lays out only what was marked as changed. Each change below must lay out what it
// touches and nothing else, and leave every rectangle as a layout of everything would: a change
// the marks miss shows as a rectangle that a full layout still moves.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/horizontal_layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scale_to_fit.h"
#include "platform/ui/toolkit_fixture.h"
#include "platform/ui/vertical_layout_group.h"

namespace platform {
namespace {

using testing::Toolkit;

// Canvas (Expand)
//   Panel, centred 600 x 400
//     Row: a horizontal group along its top, sizing slots A, B, C
//     Inset: stretched inside the panel's lower part
//       Dot: 20 x 20 in its middle
//   Band: stretched across the top of the canvas
//     Label: stretched inside it
//   Column: a vertical group stacking Grid and Footer
//     Grid: four 50 x 50 cells to a row, as tall as its rows; Cell0 .. Cell5
//     Footer
//   Board: scaled to fit the canvas
struct Tree : Toolkit {
    explicit Tree(const std::function<void(Tree&)>& before = {}) {
        canvas = Add("Canvas", nullptr);
        canvas->object().AddComponent<Canvas>()->ScreenMatchMode = "Expand";
        panel = Add("Panel", canvas);
        panel->SetOffsets({-300, -200}, {300, 200});
        row = Add("Row", panel);
        row->SetAnchors({0, 1}, {1, 1});
        row->SetOffsets({0, -100}, {0, 0});
        rowGroup = row->object().AddComponent<HorizontalLayoutGroup>();
        rowGroup->Spacing = 10;
        rowGroup->ChildControlWidth = true;
        rowGroup->ChildControlHeight = true;
        for (const char* name : {"A", "B", "C"}) {
            Add(name, row);
        }
        RectTransform* inset = Add("Inset", panel);
        inset->SetAnchors({0, 0}, {1, 1});
        inset->SetOffsets({20, 20}, {-20, -120});
        Add("Dot", inset)->SetOffsets({-10, -10}, {10, 10});
        RectTransform* band = Add("Band", canvas);
        band->SetAnchors({0, 1}, {1, 1});
        band->SetOffsets({0, -150}, {0, 0});
        RectTransform* label = Add("Label", band);
        label->SetAnchors({0, 0}, {1, 1});
        label->SetOffsets({30, 10}, {-30, -10});
        RectTransform* column = Add("Column", canvas);
        column->SetOffsets({-200, -800}, {200, -300});
        column->object().AddComponent<VerticalLayoutGroup>()->Spacing = 10;
        RectTransform* grid = Add("Grid", column);
        grid->SetOffsets({0, 0}, {400, 10});
        auto* cells = grid->object().AddComponent<GridLayoutGroup>();
        cells->CellSize = {50, 50};
        cells->Spacing = {10, 10};
        cells->ConstraintCount = 4;
        cells->FitHeight = true;
        for (int i = 0; i < 6; ++i) {
            Add(("Cell" + std::to_string(i)).c_str(), grid);
        }
        Add("Footer", column)->SetOffsets({0, 0}, {400, 40});
        board = Add("Board", canvas);
        board->SetOffsets({-100, 500}, {100, 700});
        board->object().AddComponent<ScaleToFit>();
        if (before) {
            before(*this);
        }
    }

    RectTransform* Add(const char* name, RectTransform* parent) {
        Object* o = runtime.CreateObject(name, parent ? &parent->object() : nullptr);
        return o->AddComponent<RectTransform>();
    }
    Object& Find(const char* path) { return *canvas->object().Find(path); }

    // Every rectangle's fields and place, by path.
    struct Laid {
        Vec2 anchorMin, anchorMax, pivot, offsetMin, offsetMax;
        Rect rect;
        Vec3 position, scale;
        friend bool operator==(const Laid&, const Laid&) = default;
    };
    // A hidden object keeps what it was given when last shown, so `shownOnly` leaves it out.
    std::map<std::string, Laid> Snapshot(bool shownOnly = false) const {
        std::map<std::string, Laid> out;
        Walk(canvas->object(), [&](const Object& o, const RectTransform& rt) {
            if (shownOnly && !o.activeInHierarchy()) {
                return;
            }
            out[o.Path()] = {rt.AnchorMin, rt.AnchorMax, rt.Pivot,          rt.OffsetMin,
                             rt.OffsetMax, rt.rect(),    o.localPosition(), o.localScale()};
        });
        return out;
    }
    std::map<std::string, uint64_t> RefreshCounts() const {
        std::map<std::string, uint64_t> out;
        Walk(canvas->object(),
             [&](const Object& o, const RectTransform& rt) { out[o.name()] = rt.refreshCount(); });
        return out;
    }
    static void Walk(const Object& o,
                     const std::function<void(const Object&, const RectTransform&)>& visit) {
        if (const auto* rt = o.GetComponent<RectTransform>()) {
            visit(o, *rt);
        }
        for (size_t i = 0; i < o.childCount(); ++i) {
            Walk(*o.child(i), visit);
        }
    }

    RectTransform* canvas;
    RectTransform* panel;
    RectTransform* row;
    HorizontalLayoutGroup* rowGroup;
    RectTransform* board;
};

std::string Names(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) {
        out += (out.empty() ? "" : " ") + n;
    }
    return out.empty() ? "(none)" : out;
}

std::string Differences(const std::map<std::string, Tree::Laid>& a,
                        const std::map<std::string, Tree::Laid>& b) {
    std::string out;
    for (const auto& [path, laid] : a) {
        const auto it = b.find(path);
        if (it == b.end() || !(it->second == laid)) {
            out += " " + path;
        }
    }
    for (const auto& [path, laid] : b) {
        if (!a.contains(path)) {
            out += " " + path;
        }
    }
    return out;
}

struct Case {
    const char* what;
    std::function<void(Tree&)> setUp;   // before the first layout
    std::function<void(Tree&)> change;  // once everything is laid out
    std::set<std::string> laidOut;      // what the two frames after the change lay out
    bool likeBuiltChanged = true;       // as if built with the change: not for what keeps history
};

TEST(LayoutMarksTest, EachChangeLaysOutWhatItTouchesAndLeavesWhatAFullLayoutWould) {
    const std::set<std::string> canvasChildren = {"Canvas", "Panel",  "Band",
                                                  "Label",  "Column", "Board"};
    const Case cases[] = {
        {"nothing changed", {}, [](Tree&) {}, {}},
        {"the panel resized",
         {},
         [](Tree& t) {
             t.panel->SetOffsets({-350, -200}, {350, 200});
         },
         {"Canvas", "Panel", "Row", "A", "B", "C", "Inset", "Dot"}},
        {"the panel moved, its size kept",
         {},
         [](Tree& t) {
             t.panel->SetOffsets({-250, -200}, {350, 200});
         },
         {"Canvas", "Panel"}},
        {"new anchors",
         {},
         [](Tree& t) {
             t.Find("Panel/Inset").GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 0.5f});
         },
         {"Panel", "Inset", "Dot"}},
        {"a new pivot",
         {},
         [](Tree& t) {
             t.Find("Panel/Inset/Dot").GetComponent<RectTransform>()->SetPivot({0, 0});
         },
         {"Inset", "Dot"}},
        {"a slot added to the row",
         {},
         [](Tree& t) { t.Add("D", t.row); },
         {"Panel", "Row", "A", "B", "C", "D"}},
        {"a slot destroyed",
         {},
         [](Tree& t) { t.runtime.Destroy(&t.Find("Panel/Row/C")); },
         {"Panel", "Row", "A", "B"}},
        {"a slot hidden",
         {},
         [](Tree& t) { t.Find("Panel/Row/B").SetActive(false); },
         {"Panel", "Row", "A", "C"}},
        {"a hidden slot shown again",
         [](Tree& t) { t.Find("Panel/Row/B").SetActive(false); },
         [](Tree& t) { t.Find("Panel/Row/B").SetActive(true); },
         {"Panel", "Row", "A", "B", "C"}},
        {"a slot moved by hand goes back to its place",
         {},
         [](Tree& t) {
             t.Find("Panel/Row/B").SetLocalPosition({0, 0, 0});
         },
         {"Row", "B"}},
        {"the row's group switched off",
         {},
         [](Tree& t) { t.rowGroup->SetEnabled(false); },
         {"Panel", "Row"},
         false},
        // 1620 x 1920 canvas units: only what is stretched across it changes size.
        {"the canvas resized",
         {},
         [](Tree& t) { ASSERT_TRUE(t.driver.ResizeScreen(1620, 1920)); },
         canvasChildren},
        {"two cells hidden: the grid loses a row and the footer moves up",
         {},
         [](Tree& t) {
             t.Find("Column/Grid/Cell4").SetActive(false);
             t.Find("Column/Grid/Cell5").SetActive(false);
         },
         {"Column", "Grid", "Cell0", "Cell1", "Cell2", "Cell3", "Footer"}},
        {"the dot moved to the band",
         {},
         [](Tree& t) { t.Find("Panel/Inset/Dot").SetParent(&t.Find("Band"), false); },
         {"Canvas", "Panel", "Inset", "Band", "Dot"}},
        {"the board turned",
         {},
         [](Tree& t) { t.board->object().SetLocalRotation(30); },
         {"Board"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree marked(c.setUp);
        marked.Frames(2);
        const auto before = marked.RefreshCounts();
        c.change(marked);
        marked.Frames(2);
        std::set<std::string> laidOut;
        for (const auto& [name, count] : marked.RefreshCounts()) {
            if (!before.contains(name) || count != before.at(name)) {
                laidOut.insert(name);
            }
        }
        EXPECT_EQ(Names(laidOut), Names(c.laidOut));

        // A layout of everything finds nothing left to do.
        const auto laid = marked.Snapshot();
        marked.driver.ui().RelayoutEverything();
        EXPECT_EQ(Differences(laid, marked.Snapshot()), "") << "moved by a full layout";

        // And the tree is where one built with the change from the start is.
        if (!c.likeBuiltChanged) {
            continue;
        }
        Tree fresh([&](Tree& t) {
            if (c.setUp) {
                c.setUp(t);
            }
            c.change(t);
        });
        fresh.Frames(4);
        EXPECT_EQ(Differences(marked.Snapshot(true), fresh.Snapshot(true)), "")
            << "unlike a tree built changed";
    }
}

TEST(LayoutMarksTest, StillFramesLayOutNothing) {
    Tree tree;
    tree.Frames(2);
    const uint64_t before = tree.driver.ui().laidOutCount();
    tree.Frames(30);
    EXPECT_EQ(tree.driver.ui().laidOutCount(), before);
}

}  // namespace
}  // namespace platform
