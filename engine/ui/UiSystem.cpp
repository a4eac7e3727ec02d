// Canvas registry, layout and the UI drawing walk.
#include "engine/ui/UiSystem.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <memory>

namespace engine {

UiSystem& UiSystem::Get() {
    Application& application = Application::Get();
    if (auto* existing = application.GetSystem<UiSystem>())
        return *existing;
    InputSystem::Get();
    auto& ui = static_cast<UiSystem&>(application.AddSystem(std::make_unique<UiSystem>()));
    // Reached only when the UI was just created, so each UiSystem is hooked up as a drawer once,
    // however often Get is called.
    RenderSystem::Get().AddUiDrawer(&ui);
    return ui;
}

UiSystem* UiSystem::Find() {
    return Application::Exists() ? Application::Get().GetSystem<UiSystem>() : nullptr;
}

Vec2 UiSystem::ScreenSize() {
    // drawnSize is zero until the first DrawUi, and a painter size with a zero side is passed over
    // too; the input's size then answers.
    if (UiSystem* ui = Find(); ui && ui->drawnSize.x > 0 && ui->drawnSize.y > 0)
        return ui->drawnSize;
    if (Application::Exists())
        if (auto* input = Application::Get().GetSystem<InputSystem>())
            return input->screenSize();
    return {540, 960};
}

void UiSystem::ReserveBottom(float pixels) {
    // Negative values and NaN both fail the comparison and become 0.
    Get().reservedBottom = pixels > 0 ? pixels : 0;
}

float UiSystem::ReservedBottom() {
    const UiSystem* ui = Find();
    return ui ? ui->reservedBottom : 0;
}

void UiSystem::Register(Canvas* canvas) {
    // A second registration keeps the first place; a duplicate entry would have the canvas drawn
    // twice.
    if (std::find(canvases.begin(), canvases.end(), canvas) == canvases.end())
        canvases.push_back(canvas);
}

void UiSystem::Unregister(Canvas* canvas) {
    std::erase(canvases, canvas);
}

std::vector<Canvas*> UiSystem::Canvases() const {
    std::vector<Canvas*> sorted;
    for (Canvas* canvas : canvases)
        if (!canvas->transform().parent())  // a canvas inside another is part of that one's tree
            sorted.push_back(canvas);
    // Canvases A, B, C registered with orders 5, 0, 5 come out as B, A, C: the stable sort keeps A
    // before C.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return sorted;
}

void UiSystem::LayoutAll() {
    for (Canvas* canvas : Canvases()) {
        canvas->FitScreen();
        for (RectTransform* rect : canvas->gameObject().GetComponentsInChildren<RectTransform>())
            rect->Sync();  // parents come before their children in this list
    }
}

void UiSystem::ForEachGraphic(const std::function<void(Graphic&, const UiWalkState&)>& visit) const {
    for (Canvas* canvas : Canvases()) {
        UiWalkState state;
        state.canvas = canvas;
        Walk(canvas->gameObject(), state, visit);
    }
}

// The state is passed by value, so a group affects only its own object and what lies below: under
// alpha 0.5 a child's group of 0.5 gives 0.25, while that child's sibling still gets 0.5.
void UiSystem::Walk(GameObject& object, UiWalkState state,
                    const std::function<void(Graphic&, const UiWalkState&)>& visit) const {
    if (!object.activeInHierarchy())
        return;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (!group->enabled())
            continue;
        // Clamped group by group, so an alpha of 2 counts as 1 and can't undo a parent's fade.
        state.alpha *= std::clamp(group->alpha, 0.f, 1.f);
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>())
        if (graphic->enabled())
            visit(*graphic, state);
    const Transform& transform = object.transform();
    for (int i = 0; i < transform.childCount(); ++i)
        Walk(transform.GetChild(i)->gameObject(), state, visit);
}

void UiSystem::DrawUi(UiPainter& painter) {
    // Stored before LayoutAll because ScreenSize reads it; the other way round, a resized window
    // would be laid out at the previous frame's size.
    drawnSize = painter.ScreenSize();
    LayoutAll();
    ForEachGraphic([&](Graphic& graphic, const UiWalkState& state) {
        if (state.alpha <= 0)
            return;
        UiDrawContext context;
        context.alpha = state.alpha;
        context.pixelsPerUnit = state.canvas->scaleFactor();
        // Set again for each graphic because one painter serves canvases whose scale factors can
        // differ.
        painter.spriteBorderScale = context.pixelsPerUnit;
        graphic.Draw(painter, context);
    });
}

}  // namespace engine
