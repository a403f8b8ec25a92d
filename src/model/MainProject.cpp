/*
 * Composes the background value, presets the plugins of a project's book and clones projects.
 */
#include "model/MainProject.h"

#include "model/ValueExpressions.h"

namespace leafline {

QString TBackgd::BackgroundValue() const
{
    switch (AType()) {
    case SolidColor:
        return ColorValue(BackColor1());
    case Gradient:
        return GradientValue(ColorStyle(), BackColor1(), BackColor2());
    // Image and unknown numbers both end here.
    default:
        return ImageValue(ImagePath());
    }
}

TBookEx::TBookEx(TBaseObj* parent) : TBook(parent) { plugins = DefaultPlugins; }

std::unique_ptr<TProject> CloneProject(const TProject& project)
{
    auto copy = std::make_unique<TProject>();
    copy->AssignContent(project);
    // Cleared last, so a handler set during the copying goes too.
    copy->OnChange = nullptr;
    return copy;
}

} // namespace leafline
