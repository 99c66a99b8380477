#include "Framework/Application/SlateApplication.h"

namespace
{
	TUniquePtr<FSlateApplication>& CurrentSlateApplication()
	{
		static TUniquePtr<FSlateApplication> Application;
		return Application;
	}
}

void FSlateApplication::Create()
{
	if (!CurrentSlateApplication())
	{
		CurrentSlateApplication() = MakeUnique<FSlateApplication>();
	}
}

void FSlateApplication::Shutdown()
{
	CurrentSlateApplication().Reset();
}

bool FSlateApplication::IsInitialized()
{
	return CurrentSlateApplication().IsValid();
}

FSlateApplication& FSlateApplication::Get()
{
	check(IsInitialized());
	return *CurrentSlateApplication();
}

TSharedRef<SWindow> FSlateApplication::AddWindow(TSharedRef<SWindow> InSlateWindow, const bool bShowImmediately)
{
	Windows.AddUnique(InSlateWindow);
	if (bShowImmediately)
	{
		InSlateWindow->ShowWindow();
	}
	return InSlateWindow;
}

void FSlateApplication::RequestDestroyWindow(TSharedRef<SWindow> WindowToDestroy)
{
	WindowToDestroy->HideWindow();
	Windows.Remove(WindowToDestroy);
}

TSharedPtr<SWindow> FSlateApplication::GetActiveTopLevelWindow() const
{
	for (int32 Index = Windows.Num() - 1; Index >= 0; --Index)
	{
		if (Windows[Index]->IsVisible())
		{
			return Windows[Index];
		}
	}
	return nullptr;
}

TSharedPtr<SWindow> FSlateApplication::FindWidgetWindow(TSharedRef<const SWidget> InWidget) const
{
	for (const TSharedRef<SWindow>& Window : Windows)
	{
		if (Window->ContainsWidget(*InWidget))
		{
			return Window;
		}
	}
	return nullptr;
}
