#include "WidgetTools/OrlixAIWidgetTreeCheck.h"

#include "Blueprint/WidgetTree.h"
#include "Components/PanelSlot.h"
#include "Components/PanelWidget.h"
#include "Templates/Casts.h"
#include "UObject/UObjectHash.h"

namespace WidgetTreeCheck
{
	/** Problems listed in a message; a badly broken tree is summarised by its count beyond these. */
	static constexpr int32 MaxListedTreeProblems = 10;

	/** The walk's bookkeeping: each widget reached once, and the widgets on the way down to the current one. */
	struct FTreeWalk
	{
		TMap<const UWidget*, const UPanelWidget*> ReachedFrom;
		TArray<FString> Problems;
	};

	static FString TreeWidgetName(const UObject* Object)
	{
		return Object ? Object->GetName() : FString(TEXT("(none)"));
	}

	/** Whether Child, listed by Panel in PanelSlot, may be walked into; records what is wrong when not. */
	static bool CheckListedChild(FTreeWalk& Walk, const TSet<const UWidget*>& OnPath, const UPanelWidget* Panel, const UPanelSlot* PanelSlot)
	{
		const UWidget* Child = PanelSlot ? PanelSlot->Content.Get() : nullptr;
		if (!Child)
		{
			Walk.Problems.Add(FString::Printf(TEXT("'%s' holds an empty slot"), *TreeWidgetName(Panel)));
			return false;
		}
		if (PanelSlot->Parent != Panel || Child->Slot != PanelSlot)
		{
			Walk.Problems.Add(FString::Printf(TEXT("'%s' is listed by '%s' but names '%s' as its parent"), *TreeWidgetName(Child), *TreeWidgetName(Panel),
				*TreeWidgetName(Child->GetParent())));
			return false;
		}
		if (OnPath.Contains(Child))
		{
			Walk.Problems.Add(FString::Printf(TEXT("'%s' contains itself (through '%s')"), *TreeWidgetName(Child), *TreeWidgetName(Panel)));
			return false;
		}
		if (const UPanelWidget* const* Earlier = Walk.ReachedFrom.Find(Child))
		{
			Walk.Problems.Add(FString::Printf(TEXT("'%s' is held twice: by '%s' and by '%s'"), *TreeWidgetName(Child), *TreeWidgetName(*Earlier), *TreeWidgetName(Panel)));
			return false;
		}
		return true;
	}

	/** Walks down from Top without recursion, so a deep or cyclic tree cannot exhaust the stack. */
	static void WalkFrom(FTreeWalk& Walk, const UWidget* Top)
	{
		if (Walk.ReachedFrom.Contains(Top))
		{
			return;
		}
		Walk.ReachedFrom.Add(Top, nullptr);
		struct FFrame
		{
			const UWidget* Widget;
			int32 NextChild;
		};
		TArray<FFrame> Stack = {{Top, 0}};
		TSet<const UWidget*> OnPath = {Top};
		while (!Stack.IsEmpty())
		{
			FFrame& Frame = Stack.Last();
			const UPanelWidget* Panel = Cast<UPanelWidget>(Frame.Widget);
			if (!Panel || Frame.NextChild >= Panel->GetSlots().Num())
			{
				OnPath.Remove(Frame.Widget);
				Stack.Pop();
				continue;
			}
			const UPanelSlot* PanelSlot = Panel->GetSlots()[Frame.NextChild++];
			if (CheckListedChild(Walk, OnPath, Panel, PanelSlot))
			{
				const UWidget* Child = PanelSlot->Content.Get();
				Walk.ReachedFrom.Add(Child, Panel);
				OnPath.Add(Child);
				Stack.Add({Child, 0});
			}
		}
	}

	TArray<FString> FindProblems(const UWidgetTree& Tree)
	{
		FTreeWalk Walk;
		TArray<const UWidget*> Tops;
		if (Tree.RootWidget)
		{
			Tops.Add(Tree.RootWidget);
		}
		for (const TPair<FName, TObjectPtr<UWidget>>& Binding : Tree.NamedSlotBindings)
		{
			if (Binding.Value)
			{
				Tops.Add(Binding.Value);
			}
		}
		// Widgets of the tree outside any panel (orphans) are walked too: what hangs below them is saved as well.
		TArray<UObject*> Objects;
		GetObjectsWithOuter(&Tree, Objects, false);
		Walk.ReachedFrom.Reserve(Objects.Num());
		TArray<const UWidget*> TreeWidgets;
		TreeWidgets.Reserve(Objects.Num());
		for (const UObject* Object : Objects)
		{
			if (const UWidget* Widget = Cast<UWidget>(Object))
			{
				TreeWidgets.Add(Widget);
				if (!Widget->Slot)
				{
					Tops.Add(Widget);
				}
			}
		}
		for (const UWidget* Top : Tops)
		{
			WalkFrom(Walk, Top);
		}
		// A widget whose parent does not list it, or whose panels only hold each other, was never reached.
		for (const UWidget* Widget : TreeWidgets)
		{
			if (!Walk.ReachedFrom.Contains(Widget))
			{
				Walk.Problems.Add(FString::Printf(TEXT("'%s' names '%s' as its parent but cannot be reached from it"), *TreeWidgetName(Widget),
					*TreeWidgetName(Widget->GetParent())));
			}
		}
		return Walk.Problems;
	}

	FString DescribeProblems(const TArray<FString>& Problems)
	{
		TArray<FString> Listed(Problems.GetData(), FMath::Min(Problems.Num(), MaxListedTreeProblems));
		FString Text = FString::Join(Listed, TEXT("; "));
		if (Problems.Num() > Listed.Num())
		{
			Text += FString::Printf(TEXT("; and %d more"), Problems.Num() - Listed.Num());
		}
		return Text;
	}
}
