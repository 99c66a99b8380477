/*
 * Builds a button around a given widget or a text label, and lets code trigger its click handler
 * directly.
 */
#include "Widgets/Input/SButton.h"
#include "Widgets/Text/STextBlock.h"

void SButton::Construct(const FArguments& InArgs)
{
	Style = InArgs._ButtonStyle;
	OnClicked = InArgs._OnClicked;
	TSharedRef<SWidget> Content = InArgs._Content.Widget;
	// Explicit content wins; the text is used only when the content is the null widget.
	if (Content == SNullWidget::NullWidget && InArgs._Text.IsSet())
	{
		Content = SNew(STextBlock).Text(InArgs._Text);
	}
	ChildSlot.Padding(InArgs._ContentPadding).HAlign(InArgs._HAlign).VAlign(InArgs._VAlign)[Content];
}

void SButton::SimulateClick()
{
	if (OnClicked.IsBound())
	{
		OnClicked.Execute();
	}
}
