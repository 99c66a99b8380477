/*
 * Turns a Widget Blueprint's widget tree into JSON. One pass from the root writes nested nodes,
 * each with its slot's layout and its children; a second pass over the same links collects the
 * widgets they reach. The tree's own widget walk is then compared with that set, so that widgets
 * outside the root's hierarchy are still reported. Nothing here changes the Blueprint, and the
 * slot fields use the same keys and value shapes that the slot edit action reads.
 */
#include "WidgetTools/OrlixAIWidgetReadHelpers.h"

#include "Blueprint/WidgetTree.h"
#include "Components/BorderSlot.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/GridSlot.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/NamedSlot.h"
#include "Components/OverlaySlot.h"
#include "Components/PanelWidget.h"
#include "Components/TextBlock.h"
#include "Components/VerticalBoxSlot.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Templates/Casts.h"
#include "WidgetBlueprint.h"

namespace WidgetReadHelpers
{
	// Fill is the fallback for any value not listed. The edit action lowers the text before
	// parsing it, so these capitalised names can be sent back as they are.
	static FString WidgetHAlignName(EHorizontalAlignment Alignment)
	{
		switch (Alignment)
		{
		case HAlign_Left: return TEXT("Left");
		case HAlign_Center: return TEXT("Center");
		case HAlign_Right: return TEXT("Right");
		default: return TEXT("Fill");
		}
	}

	static FString WidgetVAlignName(EVerticalAlignment Alignment)
	{
		switch (Alignment)
		{
		case VAlign_Top: return TEXT("Top");
		case VAlign_Center: return TEXT("Center");
		case VAlign_Bottom: return TEXT("Bottom");
		default: return TEXT("Fill");
		}
	}

	// The order left, top, right, bottom is the one the edit action reads for "padding": a margin
	// of left 1, top 2, right 3, bottom 4 becomes [1,2,3,4].
	static TArray<TSharedPtr<FJsonValue>> WidgetMarginNumbers(const FMargin& Margin)
	{
		return Floats4(Margin.Left, Margin.Top, Margin.Right, Margin.Bottom);
	}

	/** The fields of a horizontal or vertical box slot. */
	template <typename TBoxSlot>
	static void WriteBoxSlotFields(const TBoxSlot& BoxSlot, FJsonObject& Out)
	{
		const FSlateChildSize Size = BoxSlot.GetSize();
		Out.SetArrayField(TEXT("padding"), WidgetMarginNumbers(BoxSlot.GetPadding()));
		// "Auto" can be sent back as well: the edit action takes any text other than "fill" as the
		// automatic rule.
		Out.SetStringField(TEXT("size_rule"), Size.SizeRule == ESlateSizeRule::Fill ? TEXT("Fill") : TEXT("Auto"));
		// Written under either rule, so the stored fill value stays visible while the slot sizes
		// automatically.
		Out.SetNumberField(TEXT("fill"), Size.Value);
		Out.SetStringField(TEXT("h_align"), WidgetHAlignName(BoxSlot.GetHorizontalAlignment()));
		Out.SetStringField(TEXT("v_align"), WidgetVAlignName(BoxSlot.GetVerticalAlignment()));
	}

	/** The fields of an overlay or border slot. */
	template <typename TAlignedSlot>
	static void WriteAlignedSlotFields(const TAlignedSlot& AlignedSlot, FJsonObject& Out)
	{
		Out.SetArrayField(TEXT("padding"), WidgetMarginNumbers(AlignedSlot.GetPadding()));
		Out.SetStringField(TEXT("h_align"), WidgetHAlignName(AlignedSlot.GetHorizontalAlignment()));
		Out.SetStringField(TEXT("v_align"), WidgetVAlignName(AlignedSlot.GetVerticalAlignment()));
	}

	// Tries the slot classes in the same order as the edit action's key reader. A slot of any
	// other class gets only its "class" field. A slot type added on one side needs its match on
	// the other, or its keys can be read but not set, or set but not read.
	static TSharedRef<FJsonObject> SerializeWidgetSlot(const UPanelSlot* PanelSlot)
	{
		TSharedRef<FJsonObject> Out = MakeShared<FJsonObject>();
		Out->SetStringField(TEXT("class"), ShortClassName(PanelSlot));
		if (const UCanvasPanelSlot* CanvasSlot = Cast<UCanvasPanelSlot>(PanelSlot))
		{
			const FAnchorData Layout = CanvasSlot->GetLayout();
			Out->SetArrayField(TEXT("position"), Floats2(Layout.Offsets.Left, Layout.Offsets.Top));
			// The raw offsets are reported whatever the anchors. On a stretched axis the far
			// offset is a margin, not a length: anchors [0,0,1,1] with offsets 10, 20, 30, 40 give
			// position [10,20] and size [30,40], where 30 and 40 are the right and bottom margins.
			Out->SetArrayField(TEXT("size"), Floats2(Layout.Offsets.Right, Layout.Offsets.Bottom));
			Out->SetArrayField(TEXT("anchors"), Floats4(Layout.Anchors.Minimum.X, Layout.Anchors.Minimum.Y, Layout.Anchors.Maximum.X, Layout.Anchors.Maximum.Y));
			Out->SetArrayField(TEXT("alignment"), Floats2(Layout.Alignment.X, Layout.Alignment.Y));
			Out->SetBoolField(TEXT("auto_size"), CanvasSlot->GetAutoSize());
			Out->SetNumberField(TEXT("z_order"), CanvasSlot->GetZOrder());
		}
		else if (const UHorizontalBoxSlot* HorizontalSlot = Cast<UHorizontalBoxSlot>(PanelSlot))
		{
			WriteBoxSlotFields(*HorizontalSlot, *Out);
		}
		else if (const UVerticalBoxSlot* VerticalSlot = Cast<UVerticalBoxSlot>(PanelSlot))
		{
			WriteBoxSlotFields(*VerticalSlot, *Out);
		}
		else if (const UGridSlot* GridSlot = Cast<UGridSlot>(PanelSlot))
		{
			Out->SetNumberField(TEXT("row"), GridSlot->GetRow());
			Out->SetNumberField(TEXT("column"), GridSlot->GetColumn());
			Out->SetNumberField(TEXT("row_span"), GridSlot->GetRowSpan());
			Out->SetNumberField(TEXT("column_span"), GridSlot->GetColumnSpan());
		}
		else if (const UOverlaySlot* OverlaySlot = Cast<UOverlaySlot>(PanelSlot))
		{
			WriteAlignedSlotFields(*OverlaySlot, *Out);
		}
		else if (const UBorderSlot* BorderSlot = Cast<UBorderSlot>(PanelSlot))
		{
			WriteAlignedSlotFields(*BorderSlot, *Out);
		}
		return Out;
	}

	// Blueprint must not be null, but its parent class, tree and root may be. They then give an
	// empty string, a zero count with no named slots, and a null root.
	TSharedPtr<FJsonObject> BuildWidgetTreeData(UWidgetBlueprint* Blueprint, ETreeTexts Texts)
	{
		TSharedPtr<FJsonObject> Data = MakeShared<FJsonObject>();
		Data->SetStringField(TEXT("widget"), Blueprint->GetPathName());
		Data->SetStringField(TEXT("parent_class"), Blueprint->ParentClass ? Blueprint->ParentClass->GetName() : FString());

		const UWidgetTree* Tree = Blueprint->WidgetTree;
		UWidget* Root = Tree ? Tree->RootWidget.Get() : nullptr;
		TSet<UWidget*> Reachable;
		if (Root)
		{
			Data->SetObjectField(TEXT("root"), SerializeWidget(Root, Texts));
			// Must run before the orphan walk below, which tests against this set.
			CollectReachable(Root, Reachable);
		}
		else
		{
			// An explicit null keeps the "root" key present for a Blueprint without a root widget.
			Data->SetField(TEXT("root"), MakeShared<FJsonValueNull>());
		}

		TSharedRef<FJsonObject> NamedSlots = MakeShared<FJsonObject>();
		int32 WidgetCount = 0;
		TArray<TSharedPtr<FJsonValue>> Orphaned;
		if (Tree)
		{
			Tree->ForEachWidget([&NamedSlots, &WidgetCount](UWidget* Widget) {
				if (!Widget)
				{
					return;
				}
				// Counts each widget the walk visits, orphaned ones included.
				++WidgetCount;
				if (const UNamedSlot* NamedSlot = Cast<UNamedSlot>(Widget))
				{
					const UWidget* Content = NamedSlot->GetChildAt(0);
					// An empty string marks a named slot without content, so the slot is still
					// listed.
					NamedSlots->SetStringField(NamedSlot->GetName(), Content ? Content->GetName() : FString());
				}
			});
			// With no root the set is empty and each widget visited counts as orphaned. Entries
			// are not added to the set, so a visited child of an orphaned panel appears both
			// inside that panel's node and as an entry of its own.
			Tree->ForEachWidget([Root, Texts, &Reachable, &Orphaned](UWidget* Widget) {
				if (Widget && Widget != Root && !Reachable.Contains(Widget))
				{
					Orphaned.Add(MakeShared<FJsonValueObject>(SerializeWidget(Widget, Texts)));
				}
			});
		}
		Data->SetObjectField(TEXT("named_slots"), NamedSlots);
		Data->SetNumberField(TEXT("widget_count"), WidgetCount);
		// The key is left out when there is nothing to report, unlike "named_slots", which is
		// written even when empty.
		if (!Orphaned.IsEmpty())
		{
			Data->SetArrayField(TEXT("orphaned"), Orphaned);
		}
		return Data;
	}

	// Recurses through panel children, passing Texts down so that the whole subtree treats its
	// texts alike. A null widget gives an empty object, not a null pointer.
	TSharedPtr<FJsonObject> SerializeWidget(UWidget* Widget, ETreeTexts Texts)
	{
		TSharedPtr<FJsonObject> Node = MakeShared<FJsonObject>();
		if (!Widget)
		{
			return Node;
		}
		Node->SetStringField(TEXT("name"), Widget->GetName());
		Node->SetStringField(TEXT("class"), ShortClassName(Widget));
		Node->SetBoolField(TEXT("is_variable"), Widget->bIsVariable);
		if (Widget->Slot)
		{
			Node->SetObjectField(TEXT("slot"), SerializeWidgetSlot(Widget->Slot));
		}
		if (const UTextBlock* TextBlock = Cast<UTextBlock>(Widget))
		{
			const FString Text = TextBlock->GetText().ToString();
			Node->SetStringField(TEXT("text"), Texts == ETreeTexts::Quoted ? OrlixAIRequestLimits::Quote(Text) : Text);
		}
		if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
		{
			TArray<TSharedPtr<FJsonValue>> Children;
			for (int32 Index = 0; Index < Panel->GetChildrenCount(); ++Index)
			{
				if (UWidget* Child = Panel->GetChildAt(Index))
				{
					Children.Add(MakeShared<FJsonValueObject>(SerializeWidget(Child, Texts)));
				}
			}
			// Written even when empty, which tells a panel without children from a widget that
			// cannot have any.
			Node->SetArrayField(TEXT("children"), Children);
		}
		return Node;
	}

	void CollectReachable(UWidget* Widget, TSet<UWidget*>& Reachable)
	{
		// The set doubles as the visited mark: a widget is added before its children are followed,
		// so none is walked twice. Null children end here too.
		if (!Widget || Reachable.Contains(Widget))
		{
			return;
		}
		Reachable.Add(Widget);
		if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
		{
			for (int32 Index = 0; Index < Panel->GetChildrenCount(); ++Index)
			{
				CollectReachable(Panel->GetChildAt(Index), Reachable);
			}
		}
	}

	FString ShortClassName(const UObject* Object)
	{
		return Object ? Object->GetClass()->GetName() : FString();
	}

	TArray<TSharedPtr<FJsonValue>> Floats2(double A, double B)
	{
		return {MakeShared<FJsonValueNumber>(A), MakeShared<FJsonValueNumber>(B)};
	}

	TArray<TSharedPtr<FJsonValue>> Floats4(double A, double B, double C, double D)
	{
		return {MakeShared<FJsonValueNumber>(A), MakeShared<FJsonValueNumber>(B), MakeShared<FJsonValueNumber>(C), MakeShared<FJsonValueNumber>(D)};
	}
}
