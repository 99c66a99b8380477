#pragma once

#include "CoreMinimal.h"
#include "Layout/ChildrenBase.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"

struct FGeometry;
struct FSlateBaseNamedArgs;
class FPaintArgs;
class FSlateRect;
class FSlateWindowElementList;
class FWidgetStyle;

/**
 * Base of every widget. Headless: a widget is not drawn; it keeps its type name, its children, its visibility,
 * its enabled state, its tool tip text and its tag so that tests can see what was built and what state it is in.
 */
class SWidget : public TSharedFromThis<SWidget>
{
	template <class WidgetType, typename RequiredArgsPayloadType>
	friend struct TSlateDecl;

public:
	virtual ~SWidget() = default;
	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;

	/** The widget's class name ("SDockTab"), as given to SNew. */
	FName GetType() const { return TypeOfWidget; }
	FString GetTypeAsString() const { return TypeOfWidget.ToString(); }
	/** Set once by SNew and SAssignNew. */
	void SetTypeOfWidget(FName InType) { TypeOfWidget = InType; }
	/** Called once per frame while the widget is shown; the headless host's tests call it directly. */
	SLATECORE_API virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) {}

	/** The widget's children; none unless the widget holds some. */
	virtual FChildren* GetChildren() { return &FNoChildren::NoChildrenInstance; }
	const FChildren* GetChildren() const { return const_cast<SWidget*>(this)->GetChildren(); }

	EVisibility GetVisibility() const { return Visibility.Get(); }
	SLATECORE_API virtual void SetVisibility(TAttribute<EVisibility> InVisibility);
	/** The widget's own enabled state (a disabled parent also disables its children for the user). */
	bool IsEnabled() const { return EnabledState.Get(); }
	void SetEnabled(TAttribute<bool> InEnabledState) { EnabledState = InEnabledState; }
	void SetToolTipText(const TAttribute<FText>& InToolTipText) { ToolTipText = InToolTipText; }
	/** Headless: the tool tip text given (empty when none). */
	FText GetToolTipText() const { return ToolTipText.Get(FText()); }
	FName GetTag() const { return Tag; }
	void SetTag(FName InTag) { Tag = InTag; }

protected:
	SWidget() = default;

	/** Applies the arguments every widget takes (visibility, enabled state, tool tip, tag); SNew calls it before Construct. */
	SLATECORE_API void SWidgetConstruct(const FSlateBaseNamedArgs& Args);

private:
	/**
	 * Adds the widget's draw elements to OutDrawElements, starting at LayerId, and returns the highest layer it
	 * used. Headless widgets draw nothing unless they say otherwise.
	 */
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
	{
		return LayerId;
	}

	FName TypeOfWidget;
	TAttribute<EVisibility> Visibility = EVisibility::Visible;
	TAttribute<bool> EnabledState = true;
	TAttribute<FText> ToolTipText;
	FName Tag;
};
