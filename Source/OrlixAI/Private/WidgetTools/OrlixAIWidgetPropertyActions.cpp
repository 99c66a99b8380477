// The two widget edit actions that change an existing widget without touching the tree: its slot's layout and
// its own properties.

#include "Blueprint/WidgetTree.h"
#include "Components/BorderSlot.h"
#include "Components/CanvasPanelSlot.h"
#include "Components/GridSlot.h"
#include "Components/HorizontalBoxSlot.h"
#include "Components/OverlaySlot.h"
#include "Components/PanelWidget.h"
#include "Components/VerticalBoxSlot.h"
#include "Components/Widget.h"
#include "Containers/UnrealString.h"
#include "HAL/UnrealMemory.h"
#include "OrlixAIFiniteNumbers.h"
#include "Templates/Casts.h"
#include "Templates/Function.h"
#include "UObject/PropertyPortFlags.h"
#include "UObject/UnrealType.h"
#include "WidgetBlueprint.h"
#include "WidgetBlueprintEditorUtils.h"
#include "WidgetTools/OrlixAIWidgetEditHelpers.h"
#include "WidgetTools/OrlixAIWidgetReadHelpers.h"

namespace WidgetEditHelpers
{
	static const TCHAR* const CanvasSlotKeys = TEXT("position, size, anchors, alignment, auto_size, z_order");
	static const TCHAR* const BoxSlotKeys = TEXT("padding, size_rule, fill, h_align, v_align");
	static const TCHAR* const GridSlotKeys = TEXT("row, column, row_span, column_span");
	static const TCHAR* const AlignedSlotKeys = TEXT("padding, h_align, v_align");
	static const TCHAR* const NoSlotKeys = TEXT("(this slot type exposes no editable layout properties)");

	/** The outcome of reading one slot key: accepted with its setter, refused with a reason, or not a key of this slot class. */
	enum class ESlotKeyOutcome
	{
		Accepted,
		Refused,
		Unknown,
	};

	/** Writes one accepted key to its slot; run only once every key of the operation was accepted. */
	using FSlotKeySetter = TFunction<void()>;

	/** Refuses the key when a float cannot hold one of its numbers: infinity in a layout breaks the whole panel. */
	static bool RefuseUnfitSlotNumbers(const FString& Key, std::initializer_list<double> Numbers, FString& OutError)
	{
		if (OrlixAIFiniteNumbers::FitsFloat(Numbers))
		{
			return false;
		}
		OutError = OrlixAIFiniteNumbers::NonFiniteMessage(Key.ToLower());
		return true;
	}

	/** Refuses an integer key whose number is not finite (a digit string past the double range reads as infinity). */
	/** True (with the message) for a slot number that is no whole int32: it is refused, not cut to fit. */
	static bool RefuseNonWholeSlotInteger(const FString& Key, double Number, FString& OutError)
	{
		if (OrlixAIFiniteNumbers::IsWholeInt32(Number))
		{
			return false;
		}
		OutError = OrlixAIFiniteNumbers::OutOfIntRangeMessage(Key.ToLower());
		return true;
	}

	static ESlotKeyOutcome ReadCanvasSlotKey(UCanvasPanelSlot& CanvasSlot, const FString& Key, const TSharedPtr<FJsonValue>& Value, FSlotKeySetter& OutSetter, FString& OutError)
	{
		FVector2D Vector;
		if (Key == TEXT("position") || Key == TEXT("size") || Key == TEXT("alignment"))
		{
			if (!AsVector2(Value, Vector))
			{
				OutError = Key == TEXT("size") ? TEXT("'size' must be [w,h]") : FString::Printf(TEXT("'%s' must be [x,y]"), *Key.ToLower());
				return ESlotKeyOutcome::Refused;
			}
			if (RefuseUnfitSlotNumbers(Key, {Vector.X, Vector.Y}, OutError))
			{
				return ESlotKeyOutcome::Refused;
			}
			UCanvasPanelSlot* Target = &CanvasSlot;
			if (Key == TEXT("position"))
			{
				OutSetter = [Target, Vector] { Target->SetPosition(Vector); };
			}
			else if (Key == TEXT("size"))
			{
				OutSetter = [Target, Vector] { Target->SetSize(Vector); };
			}
			else
			{
				OutSetter = [Target, Vector] { Target->SetAlignment(Vector); };
			}
			return ESlotKeyOutcome::Accepted;
		}
		if (Key == TEXT("anchors"))
		{
			double MinX = 0.0, MinY = 0.0, MaxX = 0.0, MaxY = 0.0;
			if (!AsVector4(Value, MinX, MinY, MaxX, MaxY))
			{
				OutError = TEXT("'anchors' must be [minX,minY,maxX,maxY]");
				return ESlotKeyOutcome::Refused;
			}
			if (RefuseUnfitSlotNumbers(Key, {MinX, MinY, MaxX, MaxY}, OutError))
			{
				return ESlotKeyOutcome::Refused;
			}
			const FAnchors Anchors(static_cast<float>(MinX), static_cast<float>(MinY), static_cast<float>(MaxX), static_cast<float>(MaxY));
			OutSetter = [Target = &CanvasSlot, Anchors] { Target->SetAnchors(Anchors); };
			return ESlotKeyOutcome::Accepted;
		}
		if (Key == TEXT("auto_size"))
		{
			OutSetter = [Target = &CanvasSlot, bAutoSize = Value->AsBool()] { Target->SetAutoSize(bAutoSize); };
			return ESlotKeyOutcome::Accepted;
		}
		if (Key == TEXT("z_order"))
		{
			const double Number = Value->AsNumber();
			if (RefuseNonWholeSlotInteger(Key, Number, OutError))
			{
				return ESlotKeyOutcome::Refused;
			}
			OutSetter = [Target = &CanvasSlot, ZOrder = static_cast<int32>(Number)] { Target->SetZOrder(ZOrder); };
			return ESlotKeyOutcome::Accepted;
		}
		return ESlotKeyOutcome::Unknown;
	}

	/** "padding", "h_align" and "v_align", which box, overlay and border slots share. */
	template <typename TAlignedSlot>
	static ESlotKeyOutcome ReadAlignedSlotKey(TAlignedSlot& AlignedSlot, const FString& Key, const TSharedPtr<FJsonValue>& Value, FSlotKeySetter& OutSetter, FString& OutError)
	{
		if (Key == TEXT("padding"))
		{
			double Left = 0.0, Top = 0.0, Right = 0.0, Bottom = 0.0;
			if (!AsVector4(Value, Left, Top, Right, Bottom))
			{
				OutError = TEXT("'padding' must be [l,t,r,b]");
				return ESlotKeyOutcome::Refused;
			}
			if (RefuseUnfitSlotNumbers(Key, {Left, Top, Right, Bottom}, OutError))
			{
				return ESlotKeyOutcome::Refused;
			}
			const FMargin Padding(static_cast<float>(Left), static_cast<float>(Top), static_cast<float>(Right), static_cast<float>(Bottom));
			OutSetter = [Target = &AlignedSlot, Padding] { Target->SetPadding(Padding); };
			return ESlotKeyOutcome::Accepted;
		}
		bool bOk = false;
		if (Key == TEXT("h_align"))
		{
			const EHorizontalAlignment Alignment = ParseHAlign(Value->AsString().ToLower(), bOk);
			if (!bOk)
			{
				OutError = TEXT("'h_align' must be Left|Center|Right|Fill");
				return ESlotKeyOutcome::Refused;
			}
			OutSetter = [Target = &AlignedSlot, Alignment] { Target->SetHorizontalAlignment(Alignment); };
			return ESlotKeyOutcome::Accepted;
		}
		if (Key == TEXT("v_align"))
		{
			const EVerticalAlignment Alignment = ParseVAlign(Value->AsString().ToLower(), bOk);
			if (!bOk)
			{
				OutError = TEXT("'v_align' must be Top|Center|Bottom|Fill");
				return ESlotKeyOutcome::Refused;
			}
			OutSetter = [Target = &AlignedSlot, Alignment] { Target->SetVerticalAlignment(Alignment); };
			return ESlotKeyOutcome::Accepted;
		}
		return ESlotKeyOutcome::Unknown;
	}

	/** The keys of a horizontal or vertical box slot: its size rule and fill value besides padding and alignment. */
	template <typename TBoxSlot>
	static ESlotKeyOutcome ReadBoxSlotKey(TBoxSlot& BoxSlot, const FString& Key, const TSharedPtr<FJsonValue>& Value, FSlotKeySetter& OutSetter, FString& OutError)
	{
		// The rule and the fill value are two halves of one size: each setter keeps the half it does not set.
		if (Key == TEXT("size_rule"))
		{
			const ESlateSizeRule::Type Rule = Value->AsString().ToLower() == TEXT("fill") ? ESlateSizeRule::Fill : ESlateSizeRule::Automatic;
			OutSetter = [Target = &BoxSlot, Rule]
			{
				FSlateChildSize Size = Target->GetSize();
				Size.SizeRule = Rule;
				Target->SetSize(Size);
			};
			return ESlotKeyOutcome::Accepted;
		}
		if (Key == TEXT("fill"))
		{
			const double Fill = Value->AsNumber();
			if (RefuseUnfitSlotNumbers(Key, {Fill}, OutError))
			{
				return ESlotKeyOutcome::Refused;
			}
			OutSetter = [Target = &BoxSlot, FillValue = static_cast<float>(Fill)]
			{
				FSlateChildSize Size = Target->GetSize();
				Size.Value = FillValue;
				Target->SetSize(Size);
			};
			return ESlotKeyOutcome::Accepted;
		}
		return ReadAlignedSlotKey(BoxSlot, Key, Value, OutSetter, OutError);
	}

	static ESlotKeyOutcome ReadGridSlotKey(UGridSlot& GridSlot, const FString& Key, const TSharedPtr<FJsonValue>& Value, FSlotKeySetter& OutSetter, FString& OutError)
	{
		const bool bGridKey = Key == TEXT("row") || Key == TEXT("column") || Key == TEXT("row_span") || Key == TEXT("column_span");
		const double Read = bGridKey ? Value->AsNumber() : 0.0;
		if (RefuseNonWholeSlotInteger(Key, Read, OutError))
		{
			return ESlotKeyOutcome::Refused;
		}
		void (UGridSlot::*Setter)(int32) = nullptr;
		if (Key == TEXT("row"))
		{
			Setter = &UGridSlot::SetRow;
		}
		else if (Key == TEXT("column"))
		{
			Setter = &UGridSlot::SetColumn;
		}
		else if (Key == TEXT("row_span"))
		{
			Setter = &UGridSlot::SetRowSpan;
		}
		else if (Key == TEXT("column_span"))
		{
			Setter = &UGridSlot::SetColumnSpan;
		}
		else
		{
			return ESlotKeyOutcome::Unknown;
		}
		OutSetter = [Target = &GridSlot, Setter, Number = static_cast<int32>(Read)] { (Target->*Setter)(Number); };
		return ESlotKeyOutcome::Accepted;
	}

	/** The valid-list text of the slot's class, the first class of the table that the slot is or derives from. */
	static const TCHAR* SlotKeyList(const UPanelSlot* PanelSlot)
	{
		if (PanelSlot->IsA<UCanvasPanelSlot>())
		{
			return CanvasSlotKeys;
		}
		if (PanelSlot->IsA<UHorizontalBoxSlot>() || PanelSlot->IsA<UVerticalBoxSlot>())
		{
			return BoxSlotKeys;
		}
		if (PanelSlot->IsA<UGridSlot>())
		{
			return GridSlotKeys;
		}
		if (PanelSlot->IsA<UOverlaySlot>() || PanelSlot->IsA<UBorderSlot>())
		{
			return AlignedSlotKeys;
		}
		return NoSlotKeys;
	}

	/** Reads one key for the slot; an empty error text means it was accepted and OutSetter writes it. */
	static FString ReadSlotKey(UPanelSlot* PanelSlot, const FString& Key, const TSharedPtr<FJsonValue>& Value, FSlotKeySetter& OutSetter)
	{
		FString Error;
		ESlotKeyOutcome Outcome = ESlotKeyOutcome::Unknown;
		if (UCanvasPanelSlot* CanvasSlot = Cast<UCanvasPanelSlot>(PanelSlot))
		{
			Outcome = ReadCanvasSlotKey(*CanvasSlot, Key, Value, OutSetter, Error);
		}
		else if (UHorizontalBoxSlot* HorizontalSlot = Cast<UHorizontalBoxSlot>(PanelSlot))
		{
			Outcome = ReadBoxSlotKey(*HorizontalSlot, Key, Value, OutSetter, Error);
		}
		else if (UVerticalBoxSlot* VerticalSlot = Cast<UVerticalBoxSlot>(PanelSlot))
		{
			Outcome = ReadBoxSlotKey(*VerticalSlot, Key, Value, OutSetter, Error);
		}
		else if (UGridSlot* GridSlot = Cast<UGridSlot>(PanelSlot))
		{
			Outcome = ReadGridSlotKey(*GridSlot, Key, Value, OutSetter, Error);
		}
		else if (UOverlaySlot* OverlaySlot = Cast<UOverlaySlot>(PanelSlot))
		{
			Outcome = ReadAlignedSlotKey(*OverlaySlot, Key, Value, OutSetter, Error);
		}
		else if (UBorderSlot* BorderSlot = Cast<UBorderSlot>(PanelSlot))
		{
			Outcome = ReadAlignedSlotKey(*BorderSlot, Key, Value, OutSetter, Error);
		}
		else
		{
			return FString::Printf(TEXT("slot type '%s' has no settable layout properties"), *WidgetReadHelpers::ShortClassName(PanelSlot));
		}
		if (Outcome == ESlotKeyOutcome::Unknown)
		{
			return FString::Printf(TEXT("unknown slot property '%s'"), *Key);
		}
		return Error;
	}

	static UWidget* FindPropertyTarget(UWidgetBlueprint* Blueprint, const FJsonObject& Operation, FString& OutName)
	{
		Operation.TryGetStringField(TEXT("name"), OutName);
		return FindTreeWidget(Blueprint, OutName);
	}

	bool SetSlotProperty(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
	{
		UWidgetBlueprint* Blueprint = Batch.Blueprint;
		FString Name;
		UWidget* Widget = FindPropertyTarget(Blueprint, Operation, Name);
		if (!Widget)
		{
			return Fail(Result, TEXT("WIDGET_NOT_FOUND"), FString::Printf(TEXT("widget '%s' not found"), *Name));
		}
		UPanelSlot* PanelSlot = Widget->Slot;
		if (!PanelSlot)
		{
			return Fail(Result, TEXT("NO_SLOT"), FString::Printf(TEXT("widget '%s' has no slot (not parented)"), *Name));
		}
		const TSharedPtr<FJsonObject>* Properties = nullptr;
		if (!Operation.TryGetObjectField(TEXT("properties"), Properties))
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'properties' object is required"));
		}
		// Every key is read before any is written: a failed operation leaves the slot as it was.
		TArray<FString> Failures;
		TArray<FSlotKeySetter> Setters;
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Entry : (*Properties)->Values)
		{
			FSlotKeySetter Setter;
			const FString Error = Entry.Value.IsValid() ? ReadSlotKey(PanelSlot, Entry.Key, Entry.Value, Setter) : FString::Printf(TEXT("unknown slot property '%s'"), *Entry.Key);
			if (Error.IsEmpty())
			{
				Setters.Add(MoveTemp(Setter));
			}
			else
			{
				Failures.Add(FString::Printf(TEXT("%s (%s)"), *Entry.Key, *Error));
			}
		}
		if (Failures.IsEmpty())
		{
			PanelSlot->Modify(true);
			for (const FSlotKeySetter& Setter : Setters)
			{
				Setter();
			}
			return Succeed(Result);
		}
		return Fail(Result, TEXT("INVALID_SLOT_PROPERTY"),
			FString::Printf(TEXT("failed: %s. Valid properties for %s: %s"), *FString::Join(Failures, TEXT("; ")), *WidgetReadHelpers::ShortClassName(PanelSlot), SlotKeyList(PanelSlot)));
	}

	/** Whether the property's text import reads Text, tried on a scratch value so the widget stays as it is. */
	static bool IsReadablePropertyText(const FProperty& Property, UWidget* Widget, const FString& Text)
	{
		void* Scratch = FMemory::Malloc(Property.GetSize(), Property.GetMinAlignment());
		Property.InitializeValue(Scratch);
		FStringOutputDevice Errors;
		const bool bReadable = Property.ImportText_Direct(*Text, Scratch, Widget, PPF_None, &Errors) != nullptr;
		Property.DestroyValue(Scratch);
		FMemory::Free(Scratch);
		return bReadable;
	}

	/**
	 * Whether the designer's details panel lets a user change the property: shown for editing and not read-only.
	 * The slot a widget sits in and a panel's slot list are the tree's own links (the details panel shows the
	 * slot's layout, never the link); only the tree actions may change them.
	 */
	static bool IsDesignerEditable(const FProperty& Property)
	{
		if (!Property.HasAnyPropertyFlags(CPF_Edit) || Property.HasAnyPropertyFlags(CPF_EditConst))
		{
			return false;
		}
		static const FName SlotLinkName(TEXT("Slot"));
		static const FName SlotListName(TEXT("Slots"));
		const UClass* Owner = Property.GetOwnerClass();
		const bool bSlotLink = Owner == UWidget::StaticClass() && Property.GetFName() == SlotLinkName;
		const bool bSlotList = Owner == UPanelWidget::StaticClass() && Property.GetFName() == SlotListName;
		return !bSlotLink && !bSlotList;
	}

	/** The value text of one "properties" entry: strings as they are, numbers and booleans in their text form, the rest empty. */
	static FString WidgetPropertyText(const TSharedPtr<FJsonValue>& Value)
	{
		FString Text;
		if (!Value.IsValid() || !Value->TryGetString(Text))
		{
			Text.Reset();
		}
		return Text;
	}

	/** The keys of a "properties" object sorted by what becomes of them; only Imports are written. */
	struct FWidgetPropertySort
	{
		TMap<FName, FString> Imports;
		TArray<FString> Unknown;
		TArray<FString> NotEditable;
		TArray<FString> Unreadable;
		TArray<FString> NonFinite;
	};

	static FWidgetPropertySort SortWidgetProperties(UWidget* Widget, const FJsonObject& Properties)
	{
		FWidgetPropertySort Sort;
		for (const TPair<FString, TSharedPtr<FJsonValue>>& Entry : Properties.Values)
		{
			const FProperty* Property = Widget->GetClass()->FindPropertyByName(FName(*Entry.Key));
			if (!Property)
			{
				Sort.Unknown.Add(Entry.Key);
				continue;
			}
			if (!IsDesignerEditable(*Property))
			{
				Sort.NotEditable.Add(Entry.Key);
				continue;
			}
			const FString Text = WidgetPropertyText(Entry.Value);
			// A value the import cannot read would leave the property as it was while counting as applied.
			if (!IsReadablePropertyText(*Property, Widget, Text))
			{
				Sort.Unreadable.Add(Entry.Key);
			}
			else if (!OrlixAIFiniteNumbers::IsImportedTextFinite(*Property, Text, Widget))
			{
				Sort.NonFinite.Add(Entry.Key);
			}
			else
			{
				Sort.Imports.Add(FName(*Entry.Key), Text);
			}
		}
		return Sort;
	}

	/**
	 * "<Noun> on <Class>: <keys> (applied 0 valid)", the noun in the singular for one key. A refused key refuses the
	 * whole operation, so nothing is ever applied beside it.
	 */
	static FString WidgetPropertyFailure(const TCHAR* Singular, const TCHAR* Plural, const TArray<FString>& Keys, const FString& ClassName)
	{
		return FString::Printf(TEXT("%s on %s: %s (applied 0 valid)"), Keys.Num() == 1 ? Singular : Plural, *ClassName, *FString::Join(Keys, TEXT(", ")));
	}

	/** The error code and message of the first kind of refused key in the sort; a null code when no key was refused. */
	static TPair<const TCHAR*, FString> WidgetPropertyRefusal(const FWidgetPropertySort& Sort, const FString& ClassName)
	{
		if (!Sort.Unknown.IsEmpty())
		{
			return {TEXT("UNKNOWN_PROPERTY"), WidgetPropertyFailure(TEXT("unknown property"), TEXT("unknown properties"), Sort.Unknown, ClassName)};
		}
		if (!Sort.NotEditable.IsEmpty())
		{
			return {TEXT("PROPERTY_NOT_EDITABLE"),
				WidgetPropertyFailure(TEXT("property not editable in the designer"), TEXT("properties not editable in the designer"), Sort.NotEditable, ClassName)};
		}
		if (!Sort.Unreadable.IsEmpty())
		{
			return {TEXT("INVALID_PROPERTY_VALUE"), WidgetPropertyFailure(TEXT("unreadable value"), TEXT("unreadable values"), Sort.Unreadable, ClassName)};
		}
		if (!Sort.NonFinite.IsEmpty())
		{
			return {TEXT("INVALID_PROPERTY_VALUE"),
				WidgetPropertyFailure(TEXT("value that is not a finite number within the float range"), TEXT("values that are not finite numbers within the float range"),
					Sort.NonFinite, ClassName)};
		}
		return {nullptr, FString()};
	}

	bool SetWidgetProperty(FWidgetEditBatch& Batch, const FJsonObject& Operation, FJsonObject& Result)
	{
		UWidgetBlueprint* Blueprint = Batch.Blueprint;
		FString Name;
		UWidget* Widget = FindPropertyTarget(Blueprint, Operation, Name);
		if (!Widget)
		{
			return Fail(Result, TEXT("WIDGET_NOT_FOUND"), FString::Printf(TEXT("widget '%s' not found"), *Name));
		}
		const TSharedPtr<FJsonObject>* Properties = nullptr;
		if (!Operation.TryGetObjectField(TEXT("properties"), Properties))
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'properties' object is required"));
		}
		// Every key is checked before any is written: a failed operation leaves the widget as it was.
		const FWidgetPropertySort Sort = SortWidgetProperties(Widget, **Properties);
		const TPair<const TCHAR*, FString> Refusal = WidgetPropertyRefusal(Sort, WidgetReadHelpers::ShortClassName(Widget));
		if (Refusal.Key)
		{
			return Fail(Result, Refusal.Key, Refusal.Value);
		}
		Widget->Modify(true);
		if (!Sort.Imports.IsEmpty())
		{
			FWidgetBlueprintEditorUtils::ImportPropertiesFromText(Widget, Sort.Imports);
			Widget->SynchronizeProperties();
		}
		return Succeed(Result);
	}
}
