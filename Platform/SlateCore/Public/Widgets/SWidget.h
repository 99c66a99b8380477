#pragma once

#include "CoreMinimal.h"

struct FGeometry;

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

private:
	FName TypeOfWidget;
};
