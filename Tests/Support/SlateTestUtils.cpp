/*
 * Walks the Slate widget tree depth first to find widgets, judge whether a user could reach them,
 * and click them. The finders build on one flattened list of the tree, while the usability check
 * needs the chain of ancestors and so does its own search. Window lookups go through the running
 * Slate application, which FScopedSlateApplication can supply for a test.
 */
#include "SlateTestUtils.h"

namespace OrlixSlateTest
{
	namespace
	{
		void CollectInto(const TSharedRef<SWidget>& Widget, TArray<TSharedRef<SWidget>>& OutWidgets)
		{
			OutWidgets.Add(Widget);
			FChildren* Children = Widget->GetChildren();
			for (int32 Index = 0; Index < Children->Num(); ++Index)
			{
				CollectInto(Children->GetChildAt(Index), OutWidgets);
			}
		}

		// Fills OutPath with the widgets from Root down to Target; false when Target is not under Root.
		bool FindPath(const TSharedRef<SWidget>& Root, const SWidget& Target, TArray<TSharedRef<SWidget>>& OutPath)
		{
			// Added before the search goes down and popped again if it finds nothing, so on
			// success OutPath holds just the chain from Root to Target, both included.
			OutPath.Add(Root);
			if (&Root.Get() == &Target)
			{
				return true;
			}
			FChildren* Children = Root->GetChildren();
			for (int32 Index = 0; Index < Children->Num(); ++Index)
			{
				if (FindPath(Children->GetChildAt(Index), Target, OutPath))
				{
					return true;
				}
			}
			OutPath.Pop();
			return false;
		}

		void AddWindowAndChildren(const TSharedRef<SWindow>& Window, TArray<TSharedRef<SWindow>>& OutWindows)
		{
			OutWindows.Add(Window);
			for (const TSharedRef<SWindow>& Child : Window->GetChildWindows())
			{
				AddWindowAndChildren(Child, OutWindows);
			}
		}
	}

	TArray<TSharedRef<SWidget>> CollectWidgets(const TSharedRef<SWidget>& Root)
	{
		TArray<TSharedRef<SWidget>> Widgets;
		CollectInto(Root, Widgets);
		return Widgets;
	}

	TSharedPtr<STextBlock> FindTextBlock(const TSharedRef<SWidget>& Root, const FString& Text)
	{
		for (const TSharedRef<STextBlock>& TextBlock : FindWidgets<STextBlock>(Root))
		{
			if (TextBlock->GetText().ToString() == Text)
			{
				return TextBlock;
			}
		}
		return nullptr;
	}

	TSharedPtr<SButton> FindButton(const TSharedRef<SWidget>& Root, const FString& Text)
	{
		for (const TSharedRef<SButton>& Button : FindWidgets<SButton>(Root))
		{
			// Searches the button's whole subtree, so for nested buttons sharing a label the outer
			// one is returned, as parents are listed first.
			if (FindTextBlock(Button, Text).IsValid())
			{
				return Button;
			}
		}
		return nullptr;
	}

	bool IsUsable(const TSharedRef<SWidget>& Root, const TSharedRef<SWidget>& Widget)
	{
		TArray<TSharedRef<SWidget>> Path;
		if (!FindPath(Root, Widget.Get(), Path))
		{
			return false;
		}
		for (const TSharedRef<SWidget>& Step : Path)
		{
			// One disabled or hidden ancestor is enough to make the widget unusable, even if its
			// own state is fine.
			if (!Step->IsEnabled() || !Step->GetVisibility().IsVisible())
			{
				return false;
			}
		}
		return true;
	}

	bool ClickButton(const TSharedRef<SWidget>& Root, const FString& Text)
	{
		TSharedPtr<SButton> Button = FindButton(Root, Text);
		// Only the first button with this text is tried: if it is disabled, a later usable one
		// with the same label is not clicked.
		if (!Button.IsValid() || !IsUsable(Root, Button.ToSharedRef()))
		{
			return false;
		}
		Button->SimulateClick();
		return true;
	}

	TArray<TSharedRef<SWindow>> GetAllWindows()
	{
		TArray<TSharedRef<SWindow>> Windows;
		// Without an application the result is an empty list, so title searches find nothing
		// rather than fail.
		if (FSlateApplication::IsInitialized())
		{
			for (const TSharedRef<SWindow>& Window : FSlateApplication::Get().GetInteractiveTopLevelWindows())
			{
				AddWindowAndChildren(Window, Windows);
			}
		}
		return Windows;
	}

	TArray<TSharedRef<SWindow>> FindWindowsByTitle(const FString& Title)
	{
		TArray<TSharedRef<SWindow>> Found;
		for (const TSharedRef<SWindow>& Window : GetAllWindows())
		{
			if (Window->GetTitle().ToString() == Title)
			{
				Found.Add(Window);
			}
		}
		return Found;
	}

	FScopedSlateApplication::FScopedSlateApplication()
	{
		if (!FSlateApplication::IsInitialized())
		{
			FSlateApplication::Create();
			bCreated = true;
		}
	}

	FScopedSlateApplication::~FScopedSlateApplication()
	{
		// An application that existed before this object is left running with its windows.
		if (!bCreated || !FSlateApplication::IsInitialized())
		{
			return;
		}
		for (const TSharedRef<SWindow>& Window : FSlateApplication::Get().GetInteractiveTopLevelWindows())
		{
			FSlateApplication::Get().RequestDestroyWindow(Window);
		}
		FSlateApplication::Shutdown();
	}
}
