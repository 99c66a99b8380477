#include "Framework/Application/SlateApplication.h"
#include "Framework/Docking/TabManager.h"
#include "HAL/PlatformTime.h"
#include "Layout/Geometry.h"
#include "Widgets/Docking/SDockTab.h"

namespace
{
	/** Adds Widget and its shown descendants, parents before children; collapsed and hidden widgets are not painted, so not ticked. */
	void CollectShownWidgets(const TSharedRef<SWidget>& Widget, TArray<TSharedRef<SWidget>>& OutWidgets)
	{
		if (!Widget->GetVisibility().IsVisible())
		{
			return;
		}
		OutWidgets.Add(Widget);
		FChildren* Children = Widget->GetChildren();
		for (int32 Index = 0; Index < Children->Num(); ++Index)
		{
			CollectShownWidgets(Children->GetChildAt(Index), OutWidgets);
		}
	}
}

TSharedPtr<FSlateApplication> FSlateApplication::CurrentApplication;

void FSlateApplication::Create()
{
	if (!CurrentApplication)
	{
		CurrentApplication = MakeShared<FSlateApplication>();
		CurrentBaseApplication = CurrentApplication.Get();
	}
}

void FSlateApplication::Shutdown()
{
	CurrentBaseApplication = nullptr;
	CurrentApplication.Reset();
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

TSharedRef<SWindow> FSlateApplication::AddWindowAsNativeChild(TSharedRef<SWindow> InSlateWindow, TSharedRef<SWindow> InParentWindow, const bool bShowImmediately)
{
	InParentWindow->AddChildWindow(InSlateWindow);
	return AddWindow(InSlateWindow, bShowImmediately);
}

void FSlateApplication::RequestDestroyWindow(TSharedRef<SWindow> WindowToDestroy)
{
	const TArray<TSharedRef<SWindow>> ChildWindows = WindowToDestroy->GetChildWindows();
	for (const TSharedRef<SWindow>& ChildWindow : ChildWindows)
	{
		RequestDestroyWindow(ChildWindow);
	}
	if (TSharedPtr<SWindow> ParentWindow = WindowToDestroy->GetParentWindow())
	{
		ParentWindow->RemoveChildWindow(WindowToDestroy);
	}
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

TArray<TSharedRef<SWindow>> FSlateApplication::GetInteractiveTopLevelWindows() const
{
	TArray<TSharedRef<SWindow>> TopLevelWindows;
	for (const TSharedRef<SWindow>& Window : Windows)
	{
		if (!Window->GetParentWindow().IsValid())
		{
			TopLevelWindows.Add(Window);
		}
	}
	return TopLevelWindows;
}

void FSlateApplication::Tick()
{
	const double Now = FPlatformTime::Seconds();
	const float DeltaTime = LastTickTime < 0.0 ? 0.0f : static_cast<float>(Now - LastTickTime);
	LastTickTime = Now;
	TickWithDeltaTime(DeltaTime);
}

void FSlateApplication::TickWithDeltaTime(const float InDeltaTime)
{
	CurrentTime += InDeltaTime;
	// Collected first, so that a widget that opens or closes a window or tab during its tick changes nothing in this frame.
	TArray<TSharedRef<SWidget>> WidgetsToTick;
	for (const TSharedRef<SWindow>& Window : Windows)
	{
		if (Window->IsVisible())
		{
			CollectShownWidgets(Window, WidgetsToTick);
		}
	}
	for (const TSharedRef<SDockTab>& Tab : FGlobalTabmanager::Get()->GetLiveTabsOfAllTabManagers())
	{
		if (Tab->IsForeground())
		{
			CollectShownWidgets(Tab, WidgetsToTick);
		}
	}
	const FGeometry Geometry;
	for (const TSharedRef<SWidget>& Widget : WidgetsToTick)
	{
		Widget->Tick(Geometry, CurrentTime, InDeltaTime);
	}
}
