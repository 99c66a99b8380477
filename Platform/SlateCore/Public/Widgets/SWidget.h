#pragma once

#include "CoreMinimal.h"

struct FGeometry;
class FPaintArgs;
class FSlateRect;
class FSlateWindowElementList;
class FWidgetStyle;

/**
 * Base of every widget. Headless: a widget is not drawn; it keeps its type name and its children so that
 * tests can see what was built.
 */
class SLATECORE_API SWidget : public TSharedFromThis<SWidget>
{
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
	virtual void Tick(const FGeometry& AllottedGeometry, const double InCurrentTime, const float InDeltaTime) {}

protected:
	SWidget() = default;

	/**
	 * Adds the widget's draw elements to OutDrawElements, starting at LayerId, and returns the highest layer it
	 * used. Headless widgets draw nothing unless they say otherwise.
	 */
	virtual int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
		FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle, bool bParentEnabled) const
	{
		return LayerId;
	}

private:
	FName TypeOfWidget;
};
