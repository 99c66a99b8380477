#pragma once

#include "Framework/SlateDelegates.h"
#include "Styling/SlateTypes.h"
#include "Widgets/SCompoundWidget.h"

/**
 * A clickable button with one content widget (a text block of Text when no content is given). Headless: keeps its
 * style and content; SimulateClick runs OnClicked as a user's click would.
 */
class SButton : public SCompoundWidget
{
public:
	SLATE_BEGIN_ARGS(SButton)
		: _ButtonStyle(&FButtonStyle::GetDefault())
		, _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _ContentPadding(FMargin(4.0f, 2.0f))
	{
	}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(const FButtonStyle*, ButtonStyle)
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, ContentPadding)
		SLATE_EVENT(FOnClicked, OnClicked)
	SLATE_END_ARGS()

	SLATE_API void Construct(const FArguments& InArgs);

	void SetContent(const TSharedRef<SWidget>& InContent) { ChildSlot[InContent]; }
	void SetButtonStyle(const FButtonStyle* InButtonStyle) { Style = InButtonStyle; }
	void SetOnClicked(FOnClicked InOnClicked) { OnClicked = InOnClicked; }
	/** Headless: the style the button is drawn with. */
	const FButtonStyle* GetButtonStyle() const { return Style; }
	/** Runs OnClicked as a click of the user would. */
	SLATE_API void SimulateClick();

private:
	const FButtonStyle* Style = nullptr;
	FOnClicked OnClicked;
};
