/*
 * Turns the interface's draw batches into a flat list of graphics with pixel bounds, then works
 * out from it which texts, toggle marks and controls can be seen and which of them break the
 * layout rules. A graphic's place in that list is its drawing order, and the test for covered
 * things depends on it. ShownTexts and ShownMarks refresh the layout before they read it;
 * AuditLayout starts from ShownTexts and then builds its own list from the same layout. Positions
 * are compared in output pixels, text sizes in canvas units.
 */
#include "platform/ui/layout_audit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_system.h"

namespace platform {

namespace {

// A graphic as drawn: its place in the order and its rectangle's bounds in pixels.
struct Drawn {
    Graphic* graphic;
    // The draw item's alpha without the graphic's own colour; code that asks how visible something
    // is multiplies it by drawColor().a.
    float alpha;
    bool blocksRaycasts;
    // Output pixels per canvas unit, taken from the batch the graphic is drawn in.
    float scale;
    size_t batch;
    Rect pixels;
};

// Transforms all four corners and takes their extremes, because on a turned object the lowest and
// highest points can be any of them. The result is an upright box around the turned rectangle,
// scaled to pixels last.
Rect Bounds(const Affine& world, const Rect& local, float scale) {
    const Vec2 corners[4] = {world.Apply({local.x, local.y}),
                             world.Apply({local.x + local.w, local.y}),
                             world.Apply({local.x + local.w, local.y + local.h}),
                             world.Apply({local.x, local.y + local.h})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x * scale, lo.y * scale, (hi.x - lo.x) * scale, (hi.y - lo.y) * scale};
}

// Slack loosens this test: with a slack of 1, an inner rectangle may stick out one pixel on each
// side and still count as inside.
bool Inside(const Rect& inner, const Rect& outer, float slack) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.w <= outer.x + outer.w + slack &&
           inner.y + inner.h <= outer.y + outer.h + slack;
}

// Slack also forgives here, by asking for a deeper overlap on both axes. Spans 0 to 10 and 9 to 20
// share 1 pixel, which is not more than a slack of 1, so they do not overlap.
bool Overlap(const Rect& a, const Rect& b, float slack) {
    return std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x) > slack &&
           std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y) > slack;
}

// An object counts as within itself, so the banner's own graphic is exempt from the banner check
// along with its children.
bool Within(const Object* object, const Object* ancestor) {
    for (const Object* o = object; o != nullptr; o = o->parent()) {
        if (o == ancestor) {
            return true;
        }
    }
    return false;
}

// The scrolling list whose rows hold the object, if any.
const ScrollRect* ListOf(const Object& object) {
    for (const Object* o = object.parent(); o != nullptr; o = o->parent()) {
        for (const ScrollRect* list : o->GetComponents<ScrollRect>()) {
            // Being below the list's object is not enough: something beside Content, such as a
            // scrollbar, is not a row and must not be dropped as scrolled away. The walk goes
            // upwards, so of nested lists the nearest one wins.
            if (list->Content != nullptr && Within(&object, &list->Content->object())) {
                return list;
            }
        }
    }
    return nullptr;
}

// Rows of a scrolling list count only while wholly inside its viewport.
bool OutOfList(const Object& o, const Rect& pixels, float scale) {
    const ScrollRect* list = ListOf(o);
    const auto* own = list != nullptr ? list->object().GetComponent<RectTransform>() : nullptr;
    // Covers both an object in no list and a list without a rectangle to compare with; either way
    // the object stays in the audit.
    if (own == nullptr) {
        return false;
    }
    const Rect viewport = Bounds(list->object().WorldMatrix(), own->rect(), scale);
    return !Inside(pixels, viewport, 1);
}

// Keeps the order of the batches and of the items in them, which Covered relies on. Call it after
// the layout is refreshed, since it reads the rectangles as they stand.
std::vector<Drawn> DrawnGraphics(UiSystem& ui) {
    std::vector<Drawn> drawn;
    const std::span<const UiSystem::Batch> batches = ui.CollectBatches();
    for (size_t b = 0; b < batches.size(); ++b) {
        for (const UiSystem::DrawItem& item : batches[b].items) {
            const RectTransform* rt = item.graphic->rectTransform();
            if (rt == nullptr) {
                continue;
            }
            drawn.push_back(
                {item.graphic, item.alpha, item.blocksRaycasts, batches[b].scale, b,
                 Bounds(item.graphic->object().WorldMatrix(), rt->rect(), batches[b].scale)});
        }
    }
    return drawn;
}

// Whether a graphic drawn after the one at `index` takes the taps over all of `area`: the screen
// behind an open panel or a modal shade.
bool Covered(const std::vector<Drawn>& drawn, size_t index, const Rect& area) {
    // One graphic has to cover the whole area by itself; two that hide half each do not count. The
    // alpha tested leaves out the graphic's colour, so a tap catcher with a see-through colour
    // still covers what is behind it.
    for (size_t j = index + 1; j < drawn.size(); ++j) {
        const Drawn& d = drawn[j];
        if (d.blocksRaycasts && d.graphic->RaycastTarget && d.alpha > 0 &&
            Inside(area, d.pixels, 0)) {
            return true;
        }
    }
    return false;
}

// Takes the length of (c, d) rather than d alone, so turning an object does not change its text
// size. At a uniform scale of 2, a quarter turn leaves d at 0 and c at 2 or -2, and the result is
// still 2.
float VerticalScale(const Affine& m) {
    return std::hypot(m.c, m.d);
}

// Newlines become spaces so that a fault stays on one line. A text of exactly 60 chars is shown
// whole; from 61 on it is cut and gets the dots.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text.substr(0, 60)) {
        out += c == '\n' ? ' ' : c;
    }
    return out + (text.size() > 60 ? "...\"" : "\"");
}

std::string Size(const Rect& r) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0fx%.0f at %.0f,%.0f", r.w, r.h, r.x, r.y);
    return buffer;
}

}  // namespace

std::vector<ShownText> ShownTexts(UiSystem& ui) {
    // The rectangles and measurements below are read from the laid-out state, so this has to come
    // first.
    ui.RefreshLayout();
    const std::vector<Drawn> drawn = DrawnGraphics(ui);
    std::vector<ShownText> shown;
    for (size_t i = 0; i < drawn.size(); ++i) {
        auto* text = dynamic_cast<Text*>(drawn[i].graphic);
        if (text == nullptr || text->Content.empty() ||
            drawn[i].alpha * text->drawColor().a < 0.05f) {
            continue;
        }
        const Affine world = text->object().WorldMatrix();
        const float units = VerticalScale(world);
        // An object squashed to no height shows no text and gives no usable scale to measure at.
        if (units <= 0) {
            continue;
        }
        // Measured at the pixel scale the text is drawn at, canvas scale times object scale, while
        // the size comes back in the object's own units, like r.
        const Vec2 size = text->MeasuredSize(drawn[i].scale * units);
        const Rect r = text->rectTransform()->rect();
        const Alignment align = Alignment::Parse(text->Alignment);
        // Places the measured lines by the share of free space on each side. In a rectangle 200
        // wide, centred lines of 120 start at 40. Lines of 240 start at -20 and stick out 20 on
        // both sides, which is what lets AuditLayout see the overflow.
        const Rect block{r.x + (r.w - size.x) * align.x, r.y + (r.h - size.y) * align.y, size.x,
                         size.y};
        const Rect pixels = Bounds(world, block, drawn[i].scale);
        // Tests the block of lines and not the text's rectangle, so empty space reaching past a
        // panel does not make a hidden text count as shown.
        if (Covered(drawn, i, pixels) || OutOfList(text->object(), pixels, drawn[i].scale)) {
            continue;
        }
        shown.push_back({text, pixels, text->ShownSize() * units});
    }
    return shown;
}

std::vector<ShownMark> ShownMarks(UiSystem& ui) {
    ui.RefreshLayout();
    const std::vector<Drawn> drawn = DrawnGraphics(ui);
    std::vector<ShownMark> shown;
    for (size_t i = 0; i < drawn.size(); ++i) {
        Graphic* mark = drawn[i].graphic;
        const auto* toggle = mark->object().GetComponentInParent<Toggle>();
        // A toggle may have other graphics below it, such as a background; only the one it names
        // as its mark is taken. A mark that is fading counts from half strength on.
        if (toggle == nullptr || toggle->Graphic != mark || !toggle->IsOn ||
            drawn[i].alpha * mark->drawColor().a < 0.5f || Covered(drawn, i, drawn[i].pixels) ||
            OutOfList(mark->object(), drawn[i].pixels, drawn[i].scale)) {
            continue;
        }
        shown.push_back({mark, drawn[i].pixels});
    }
    return shown;
}

std::vector<std::string> AuditLayout(UiSystem& ui, const LayoutAuditOptions& options) {
    std::vector<std::string> faults;
    // ShownTexts also refreshes the layout, so it must run before DrawnGraphics below, which does
    // not.
    const std::vector<ShownText> texts = ShownTexts(ui);
    const Vec2 screenSize = ui.viewportSize();
    const Rect screen{0, 0, screenSize.x, screenSize.y};
    const float slack = options.slackPixels;
    const std::vector<Drawn> drawn = DrawnGraphics(ui);

    std::optional<Rect> banner;
    if (options.banner != nullptr && options.banner->activeInHierarchy()) {
        for (const Drawn& d : drawn) {
            if (&d.graphic->object() == options.banner) {
                banner = d.pixels;
            }
        }
        const Object* root = options.banner;
        while (root->parent() != nullptr) {
            root = root->parent();
        }
        const auto* canvas = root->GetComponent<Canvas>();
        const auto* rt = options.banner->GetComponent<RectTransform>();
        // The banner may draw nothing itself, and then its place comes from its RectTransform and
        // the scale of the canvas on its topmost ancestor. If either is missing, banner stays
        // empty and the banner checks are passed over.
        if (!banner && canvas != nullptr && rt != nullptr) {
            banner = Bounds(options.banner->WorldMatrix(), rt->rect(),
                            canvas->ScaleFactorFor(ui.viewportSize()));
        }
    }
    auto underBanner = [&](const Object& o, const Rect& r) {
        return banner && !Within(&o, options.banner) && Overlap(r, *banner, slack);
    };

    // Points into texts, which is not changed after this, so the pointers stay valid.
    std::vector<const ShownText*> placed;
    for (const ShownText& t : texts) {
        const Object& o = t.text->object();
        const std::string where = o.Path() + ": " + Quoted(t.text->Content);
        // The small allowance absorbs float rounding: with a minimum of 28, a text of 27.995 units
        // passes.
        if (t.units < options.minTextUnits - 0.01f) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, " is %.0f units, below %.0f", t.units,
                          options.minTextUnits);
            faults.push_back("small text: " + where + buffer);
        }
        const Affine world = o.WorldMatrix();
        // ShownText does not carry its canvas scale, so it is looked up again; the rectangle must
        // be in the same pixels as the block it is compared with.
        float scale = 1;
        for (const Drawn& d : drawn) {
            if (d.graphic == t.text) {
                scale = d.scale;
            }
        }
        const Rect rect = Bounds(world, t.text->rectTransform()->rect(), scale);
        if (!Inside(t.block, rect, slack)) {
            faults.push_back("overflow: " + where + " needs " + Size(t.block) + ", has " +
                             Size(rect));
        }
        if (!Inside(t.block, screen, slack)) {
            faults.push_back("off screen: " + where + " at " + Size(t.block));
        }
        if (underBanner(o, t.block)) {
            faults.push_back("under the banner: " + where);
        }
        // Compares with earlier texts only, so each overlapping pair is reported once, under the
        // text drawn later.
        for (const ShownText* other : placed) {
            if (Overlap(t.block, other->block, slack)) {
                faults.push_back("overlap: " + where + " and " + other->text->object().Path() +
                                 ": " + Quoted(other->text->Content));
            }
        }
        placed.push_back(&t);
    }

    for (size_t i = 0; i < drawn.size(); ++i) {
        const Object& o = drawn[i].graphic->object();
        // The Selectable must sit on the graphic's own object, so a button's child label is not
        // checked as a control. Comparing with the object's first Graphic keeps an object with
        // several graphics from being reported more than once.
        const Selectable* control = o.GetComponent<Selectable>();
        // A control is what it draws: a see-through tap catcher (the blocker behind an open list)
        // is not one a player places a finger on.
        if (control == nullptr || !control->isActiveAndEnabled() ||
            drawn[i].alpha * drawn[i].graphic->drawColor().a <= 0.05f ||
            o.GetComponent<Graphic>() != drawn[i].graphic || Covered(drawn, i, drawn[i].pixels) ||
            OutOfList(o, drawn[i].pixels, drawn[i].scale)) {
            continue;
        }
        if (!Inside(drawn[i].pixels, screen, slack)) {
            faults.push_back("control off screen: " + o.Path() + " at " + Size(drawn[i].pixels));
        }
        if (underBanner(o, drawn[i].pixels)) {
            faults.push_back("control under the banner: " + o.Path());
        }
    }
    return faults;
}

}  // namespace platform
