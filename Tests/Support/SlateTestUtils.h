#pragma once

#include "CoreMinimal.h"
#include "Framework/Application/SlateApplication.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

// Helpers that drive the headless widget tree as a user would: find widgets by type and text, read their state,
// click buttons and enter text. A widget counts as usable only when it and every widget above it are enabled and shown.
namespace OrlixSlateTest
{
	// Root and every widget below it, parents before children.
	TArray<TSharedRef<SWidget>> CollectWidgets(const TSharedRef<SWidget>& Root);

	// Every widget under Root (Root included) of type T or derived from it, in tree order.
	template <typename T>
	TArray<TSharedRef<T>> FindWidgets(const TSharedRef<SWidget>& Root)
	{
		TArray<TSharedRef<T>> Found;
		for (const TSharedRef<SWidget>& Widget : CollectWidgets(Root))
		{
			if (dynamic_cast<T*>(&Widget.Get()))
			{
				Found.Add(StaticCastSharedRef<T>(Widget));
			}
		}
		return Found;
	}

	// The first text block under Root showing exactly Text; null when none does.
	TSharedPtr<STextBlock> FindTextBlock(const TSharedRef<SWidget>& Root, const FString& Text);
	// The first button under Root whose content shows exactly Text; null when none does.
	TSharedPtr<SButton> FindButton(const TSharedRef<SWidget>& Root, const FString& Text);
	// True when Widget lies under Root and it and every widget between them are enabled and shown.
	bool IsUsable(const TSharedRef<SWidget>& Root, const TSharedRef<SWidget>& Widget);
	// Clicks the button showing Text under Root when it is usable; false when there is none or it is not usable.
	bool ClickButton(const TSharedRef<SWidget>& Root, const FString& Text);

	// Types Text into a usable text box (OnTextChanged fires) and ends the entry with CommitType; false when the box is not usable.
	template <typename TextBoxType>
	bool EnterText(const TSharedRef<SWidget>& Root, const TSharedRef<TextBoxType>& Box, const FString& Text, ETextCommit::Type CommitType)
	{
		if (!IsUsable(Root, Box))
		{
			return false;
		}
		Box->SimulateTyping(FText::FromString(Text));
		Box->SimulateCommit(CommitType);
		return true;
	}

	// Every open window, native children after their parents, in the order they were added.
	TArray<TSharedRef<SWindow>> GetAllWindows();
	// The open windows titled Title.
	TArray<TSharedRef<SWindow>> FindWindowsByTitle(const FString& Title);

	// The Slate application for one test: created if missing, and at the end every window closed and the
	// application shut down when this object created it.
	class FScopedSlateApplication
	{
	public:
		FScopedSlateApplication();
		~FScopedSlateApplication();
		FScopedSlateApplication(const FScopedSlateApplication&) = delete;
		FScopedSlateApplication& operator=(const FScopedSlateApplication&) = delete;

	private:
		bool bCreated = false;
	};
}
