#include "EdGraph/EdGraphPin.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphSchema.h"
#include "Misc/Guid.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UnrealType.h"

DEFINE_LOG_CATEGORY_STATIC(LogEdGraphPin, Log, All);

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_ENUM(EPinContainerType, TEXT("/Script/Engine"), "EPinContainerType", UEnum::ECppForm::EnumClass,
	{{TEXT("None"), 0}, {TEXT("Array"), 1}, {TEXT("Set"), 2}, {TEXT("Map"), 3}})
IMPLEMENT_INTRINSIC_ENUM(EEdGraphPinDirection, TEXT("/Script/Engine"), "EEdGraphPinDirection", UEnum::ECppForm::Regular,
	{{TEXT("EGPD_Input"), 0}, {TEXT("EGPD_Output"), 1}})

IMPLEMENT_INTRINSIC_STRUCT(FSimpleMemberReference, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("MemberParent"), &FSimpleMemberReference::MemberParent);
	AddNativeProperty(Struct, TEXT("MemberName"), &FSimpleMemberReference::MemberName);
	AddNativeProperty(Struct, TEXT("MemberGuid"), &FSimpleMemberReference::MemberGuid);
})

IMPLEMENT_INTRINSIC_STRUCT(FEdGraphTerminalType, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("TerminalCategory"), &FEdGraphTerminalType::TerminalCategory);
	AddNativeProperty(Struct, TEXT("TerminalSubCategory"), &FEdGraphTerminalType::TerminalSubCategory);
	AddNativeProperty(Struct, TEXT("TerminalSubCategoryObject"), &FEdGraphTerminalType::TerminalSubCategoryObject);
	AddNativeProperty(Struct, TEXT("bTerminalIsConst"), &FEdGraphTerminalType::bTerminalIsConst);
	AddNativeProperty(Struct, TEXT("bTerminalIsWeakPointer"), &FEdGraphTerminalType::bTerminalIsWeakPointer);
	AddNativeProperty(Struct, TEXT("bTerminalIsUObjectWrapper"), &FEdGraphTerminalType::bTerminalIsUObjectWrapper);
})

IMPLEMENT_INTRINSIC_STRUCT(FEdGraphPinType, TEXT("/Script/Engine"), {
	AddNativeProperty(Struct, TEXT("PinCategory"), &FEdGraphPinType::PinCategory);
	AddNativeProperty(Struct, TEXT("PinSubCategory"), &FEdGraphPinType::PinSubCategory);
	AddNativeProperty(Struct, TEXT("PinSubCategoryObject"), &FEdGraphPinType::PinSubCategoryObject);
	AddNativeProperty(Struct, TEXT("PinSubCategoryMemberReference"), &FEdGraphPinType::PinSubCategoryMemberReference);
	AddNativeProperty(Struct, TEXT("PinValueType"), &FEdGraphPinType::PinValueType);
	AddNativeProperty(Struct, TEXT("ContainerType"), &FEdGraphPinType::ContainerType);
	AddNativeProperty(Struct, TEXT("bIsReference"), &FEdGraphPinType::bIsReference);
	AddNativeProperty(Struct, TEXT("bIsConst"), &FEdGraphPinType::bIsConst);
	AddNativeProperty(Struct, TEXT("bIsWeakPointer"), &FEdGraphPinType::bIsWeakPointer);
	AddNativeProperty(Struct, TEXT("bIsUObjectWrapper"), &FEdGraphPinType::bIsUObjectWrapper);
	AddNativeProperty(Struct, TEXT("bSerializeAsSinglePrecisionFloat"), &FEdGraphPinType::bSerializeAsSinglePrecisionFloat);
})

FEdGraphTerminalType FEdGraphTerminalType::FromPinType(const FEdGraphPinType& PinType)
{
	FEdGraphTerminalType Terminal;
	Terminal.TerminalCategory = PinType.PinCategory;
	Terminal.TerminalSubCategory = PinType.PinSubCategory;
	Terminal.TerminalSubCategoryObject = PinType.PinSubCategoryObject;
	Terminal.bTerminalIsConst = PinType.bIsConst;
	Terminal.bTerminalIsWeakPointer = PinType.bIsWeakPointer;
	Terminal.bTerminalIsUObjectWrapper = PinType.bIsUObjectWrapper;
	return Terminal;
}

FEdGraphPinType FEdGraphPinType::GetPinTypeForTerminalType(const FEdGraphTerminalType& TerminalType)
{
	FEdGraphPinType PinType;
	PinType.PinCategory = TerminalType.TerminalCategory;
	PinType.PinSubCategory = TerminalType.TerminalSubCategory;
	PinType.PinSubCategoryObject = TerminalType.TerminalSubCategoryObject;
	return PinType;
}

namespace
{
	/** Whether two weak references reach the same object; the same reference needs no look-up of its object. */
	bool SameWeakTarget(const TWeakObjectPtr<UObject>& A, const TWeakObjectPtr<UObject>& B)
	{
		return A == B || A.Get(true) == B.Get(true);
	}
}

bool FEdGraphTerminalType::operator==(const FEdGraphTerminalType& Other) const
{
	return TerminalCategory == Other.TerminalCategory && TerminalSubCategory == Other.TerminalSubCategory && bTerminalIsConst == Other.bTerminalIsConst
		&& bTerminalIsWeakPointer == Other.bTerminalIsWeakPointer && bTerminalIsUObjectWrapper == Other.bTerminalIsUObjectWrapper
		&& SameWeakTarget(TerminalSubCategoryObject, Other.TerminalSubCategoryObject);
}

bool FEdGraphPinType::operator==(const FEdGraphPinType& Other) const
{
	// The plain fields first: the weak references are looked up only when the rest is the same.
	return PinCategory == Other.PinCategory && PinSubCategory == Other.PinSubCategory && ContainerType == Other.ContainerType
		&& bIsReference == Other.bIsReference && bIsConst == Other.bIsConst && bIsWeakPointer == Other.bIsWeakPointer
		&& bIsUObjectWrapper == Other.bIsUObjectWrapper && PinSubCategoryMemberReference == Other.PinSubCategoryMemberReference
		&& SameWeakTarget(PinSubCategoryObject, Other.PinSubCategoryObject) && PinValueType == Other.PinValueType;
}

// --- UEdGraphPin ------------------------------------------------------------------------------------------

UEdGraphPin* UEdGraphPin::CreatePin(UEdGraphNode* InOwningNode)
{
	UEdGraphPin* Pin = new UEdGraphPin(InOwningNode);
	Pin->PinId = FGuid::NewGuid();
	return Pin;
}

FText UEdGraphPin::GetDisplayName() const
{
	if (const UEdGraphSchema* Schema = GetSchema())
	{
		return Schema->GetPinDisplayName(this);
	}
	return FText::AsCultureInvariant(PinFriendlyName.IsEmpty() ? PinName.ToString() : PinFriendlyName.ToString());
}

const UEdGraphSchema* UEdGraphPin::GetSchema() const
{
	return OwningNode ? OwningNode->GetSchema() : nullptr;
}

void UEdGraphPin::SetOwningNode(UEdGraphNode* NewOwningNode)
{
	if (OwningNode)
	{
		OwningNode->Pins.RemoveSingle(this);
	}
	OwningNode = NewOwningNode;
	if (!NewOwningNode)
	{
		return;
	}
	// A pin of this id in the new node can only be this pin (a node handed its pins' list before their owner).
	UEdGraphPin* const* Existing = NewOwningNode->Pins.FindByPredicate([this](const UEdGraphPin* Pin) { return Pin && Pin->PinId == PinId; });
	if (!Existing)
	{
		NewOwningNode->Pins.Add(this);
	}
	else
	{
		check(*Existing == this);
	}
}

namespace
{
	/** Removes the link between two pins both ways, recording both nodes first. */
	void UnlinkPins(UEdGraphPin& Pin, UEdGraphPin& ToPin, bool bAlwaysMarkDirty)
	{
		Pin.Modify(bAlwaysMarkDirty);
		ToPin.Modify(bAlwaysMarkDirty);
		Pin.LinkedTo.Remove(&ToPin);
		ToPin.LinkedTo.Remove(&Pin);
	}
}

void UEdGraphPin::MakeLinkTo(UEdGraphPin* ToPin, bool bAlwaysMarkDirty)
{
	if (!ToPin || ToPin == this || LinkedTo.Contains(ToPin))
	{
		return;
	}
	Modify(bAlwaysMarkDirty);
	ToPin->Modify(bAlwaysMarkDirty);
	LinkedTo.Add(ToPin);
	ToPin->LinkedTo.Add(this);
	ConvertConnectedGhostNodesToRealNodes(OwningNode, bAlwaysMarkDirty);
	ConvertConnectedGhostNodesToRealNodes(ToPin->OwningNode, bAlwaysMarkDirty);
}

void UEdGraphPin::ConvertConnectedGhostNodesToRealNodes(UEdGraphNode* InNode, bool bAlwaysMarkDirty)
{
	if (!InNode || !InNode->IsAutomaticallyPlacedGhostNode())
	{
		return;
	}
	InNode->Modify(bAlwaysMarkDirty);
	InNode->SetEnabledState(ENodeEnabledState::Enabled, false);
	InNode->NodeComment.Empty();
	InNode->bCommentBubbleVisible = false;
	// An enabled node stops the walk, so each ghost is converted once.
	for (const UEdGraphPin* Pin : InNode->Pins)
	{
		for (UEdGraphPin* Other : Pin->LinkedTo)
		{
			ConvertConnectedGhostNodesToRealNodes(Other->OwningNode, bAlwaysMarkDirty);
		}
	}
}

void UEdGraphPin::BreakLinkTo(UEdGraphPin* ToPin, bool bAlwaysMarkDirty)
{
	if (!ToPin)
	{
		return;
	}
	UnlinkPins(*this, *ToPin, bAlwaysMarkDirty);
}

void UEdGraphPin::AssignByRefPassThroughConnection(UEdGraphPin* InTargetPin)
{
	if (!InTargetPin)
	{
		return;
	}
	if (GetOwningNode() != InTargetPin->GetOwningNode() || Direction == InTargetPin->Direction || !PinType.bIsReference || !InTargetPin->PinType.bIsReference)
	{
		UE_LOG(LogEdGraphPin, Warning, TEXT("Pin '%s' cannot pass its reference through to pin '%s': both must be by reference, of one node, one in and one out"),
			*GetName(), *InTargetPin->GetName());
		return;
	}
	ReferencePassThroughConnection = InTargetPin;
	InTargetPin->ReferencePassThroughConnection = this;
}

void UEdGraphPin::BreakAllPinLinks(bool bNotifyNodes, bool bAlwaysMarkDirty)
{
	const TArray<UEdGraphPin*> Links = LinkedTo;
	for (UEdGraphPin* Other : Links)
	{
		UnlinkPins(*this, *Other, bAlwaysMarkDirty);
		// Only the other ends hear of it: whoever breaks this pin's links tells its own node.
		if (bNotifyNodes && Other->GetOwningNodeUnchecked())
		{
			Other->GetOwningNodeUnchecked()->PinConnectionListChanged(Other);
		}
	}
}

bool UEdGraphPin::Modify(bool bAlwaysMarkDirty)
{
	return OwningNode && OwningNode->Modify(bAlwaysMarkDirty);
}

FString UEdGraphPin::GetDefaultAsString() const
{
	if (DefaultObject)
	{
		return DefaultObject->GetPathName();
	}
	if (!DefaultTextValue.IsEmpty())
	{
		return DefaultTextValue.ToString();
	}
	return DefaultValue;
}

bool UEdGraphPin::IsDefaultAsStringEmpty() const
{
	return !DefaultObject && DefaultTextValue.IsEmpty() && DefaultValue.IsEmpty();
}

bool UEdGraphPin::DoesDefaultValueMatchAutogenerated() const
{
	const UEdGraphSchema* Schema = GetSchema();
	return Schema && Schema->DoesDefaultValueMatchAutogenerated(*this);
}

void UEdGraphPin::MovePersistentDataFromOldPin(UEdGraphPin& SourcePin)
{
	// The persistent id is the new pin's own, given by what it was made from (a structure member's id).
	PinId = SourcePin.PinId;
	// An input keeps a value of its own; one at the default it was made with takes the new pin's. An output's default
	// is the new pin's.
	if (Direction == EGPD_Input && !SourcePin.DoesDefaultValueMatchAutogenerated())
	{
		DefaultValue = SourcePin.DefaultValue;
		DefaultObject = SourcePin.DefaultObject;
		DefaultTextValue = SourcePin.DefaultTextValue;
	}
	// The stand-in writes no tool tips for most pins; one read from text is kept rather than lost.
	if (PinToolTip.IsEmpty())
	{
		PinToolTip = SourcePin.PinToolTip;
	}
	for (UEdGraphPin* Linked : SourcePin.LinkedTo)
	{
		Linked->Modify();
		// The other end keeps its links in their order: this pin takes the old one's place.
		const int32 Index = Linked->LinkedTo.IndexOfByKey(&SourcePin);
		if (Index != INDEX_NONE && !Linked->LinkedTo.Contains(this))
		{
			Linked->LinkedTo[Index] = this;
		}
		else
		{
			Linked->LinkedTo.Remove(&SourcePin);
			Linked->LinkedTo.AddUnique(this);
		}
		LinkedTo.AddUnique(Linked);
	}
	SourcePin.LinkedTo.Reset();
	// Only a choice the user could make is kept: a node that decides the flag decides it again.
	if (OwningNode && OwningNode->CanUserEditPinAdvancedViewFlag())
	{
		bAdvancedView = SourcePin.bAdvancedView;
	}
}

void UEdGraphPin::SetSavePinIfOrphaned(bool bShouldSave)
{
	bSavePinIfOrphaned = bShouldSave;
	if (!bShouldSave)
	{
		for (UEdGraphPin* SubPin : SubPins)
		{
			SubPin->SetSavePinIfOrphaned(false);
		}
	}
}

void UEdGraphPin::MarkAsGarbage()
{
	if (!OwningNode || bWasTrashed)
	{
		return;
	}
	OwningNode->Pins.Remove(this);
	OwningNode->TrashedPins.AddUnique(this);
	bWasTrashed = true;
}

// --- Text form --------------------------------------------------------------------------------------------

namespace
{
	struct FUnresolvedLink
	{
		UEdGraphPin* Pin;
		FName NodeName;
		FGuid PinId;
	};

	TArray<FUnresolvedLink>& UnresolvedLinks()
	{
		static TArray<FUnresolvedLink>* Links = new TArray<FUnresolvedLink>();
		return *Links;
	}

	/**
	 * The split-pin and pass-through relations read from text, by pin, until the node resolves them once all its pins
	 * are read.
	 */
	struct FPendingSubPins
	{
		FGuid ParentPinId;
		TArray<FGuid> SubPinIds;
		FGuid PassThroughPinId;
	};

	TMap<UEdGraphPin*, FPendingSubPins>& PendingSubPins()
	{
		static TMap<UEdGraphPin*, FPendingSubPins>* Pending = new TMap<UEdGraphPin*, FPendingSubPins>();
		return *Pending;
	}

	/** Appends "NodeName PinId", as pin references are written. */
	void AppendPinReference(FString& Out, const UEdGraphPin* Pin)
	{
		Pin->GetOwningNode()->GetFName().AppendString(Out);
		Out.AppendChar(' ');
		Pin->PinId.AppendString(Out, EGuidFormats::Digits);
	}

	/** Moves Start and End inward past the white space around the text between them. */
	FORCEINLINE void TrimPinText(const TCHAR*& Start, const TCHAR*& End)
	{
		while (Start < End && FChar::IsWhitespace(*Start))
		{
			++Start;
		}
		while (End > Start && FChar::IsWhitespace(End[-1]))
		{
			--End;
		}
	}

	/**
	 * Reads "NodeName PinId" from Start to End where it stands: the node name runs to the first space of the trimmed text
	 * and the id is the rest. Only the id and the name are copied, into Scratch, for the readers that take a string.
	 */
	bool ParsePinReference(const TCHAR* Start, const TCHAR* End, FString& Scratch, FName& OutNodeName, FGuid& OutPinId)
	{
		TrimPinText(Start, End);
		const TCHAR* Space = Start;
		while (Space < End && *Space != ' ')
		{
			++Space;
		}
		if (Space == End)
		{
			return false;
		}
		const TCHAR* IdStart = Space + 1;
		const TCHAR* IdEnd = End;
		TrimPinText(IdStart, IdEnd);
		Scratch.Reset();
		Scratch.AppendChars(IdStart, static_cast<int32>(IdEnd - IdStart));
		if (!FGuid::Parse(Scratch, OutPinId))
		{
			return false;
		}
		Scratch.Reset();
		Scratch.AppendChars(Start, static_cast<int32>(Space - Start));
		OutNodeName = FName(*Scratch);
		return true;
	}

	/** Calls Visit with the bounds of each entry of a list value "(A,B,)" from Start to End, read where it stands. */
	template <typename VisitType>
	void ForEachPinReference(const TCHAR* Start, const TCHAR* End, VisitType&& Visit)
	{
		// The list's first and last units are its parentheses, whatever they are.
		if (End - Start <= 2)
		{
			return;
		}
		++Start;
		--End;
		for (const TCHAR* Entry = Start;;)
		{
			const TCHAR* Comma = Entry;
			while (Comma < End && *Comma != ',')
			{
				++Comma;
			}
			if (Comma > Entry)
			{
				Visit(Entry, Comma);
			}
			if (Comma == End)
			{
				return;
			}
			Entry = Comma + 1;
		}
	}

	/** Appends Text, N - 1 characters long, without counting them. */
	template <int32 N>
	void AppendLiteral(FString& Out, const TCHAR (&Text)[N])
	{
		Out.AppendChars(Text, N - 1);
	}

	/** Appends Value in quotes with the escapes ReplaceCharWithEscapedChar writes, runs without one copied whole. */
	void AppendQuoted(FString& Out, const FString& Value)
	{
		Out.AppendChar('"');
		const TCHAR* Chars = *Value;
		const int32 Len = Value.Len();
		int32 RunStart = 0;
		for (int32 Index = 0; Index < Len; ++Index)
		{
			TCHAR Escaped = 0;
			switch (Chars[Index])
			{
			case '\\': Escaped = '\\'; break;
			case '\n': Escaped = 'n'; break;
			case '\r': Escaped = 'r'; break;
			case '\t': Escaped = 't'; break;
			case '"': Escaped = '"'; break;
			case '\'': Escaped = '\''; break;
			default: continue;
			}
			Out.AppendChars(Chars + RunStart, Index - RunStart);
			Out.AppendChar('\\');
			Out.AppendChar(Escaped);
			RunStart = Index + 1;
		}
		Out.AppendChars(Chars + RunStart, Len - RunStart);
		Out.AppendChar('"');
	}

	/** Appends "INVTEXT(\"...\")", as a culture-invariant text is written. */
	void AppendInvariantText(FString& Out, const FText& Text)
	{
		AppendLiteral(Out, TEXT("INVTEXT("));
		AppendQuoted(Out, Text.ToString());
		Out.AppendChar(')');
	}

	/**
	 * The key of one "Key=Value" of a pin record, read in place: where it starts and how long it is, without the white
	 * space around it; the cursor stops after the '='. False when the field has no '='.
	 */
	bool ReadFieldKey(const TCHAR*& Cursor, const TCHAR*& OutKey, int32& OutKeyLen)
	{
		while (FChar::IsWhitespace(*Cursor))
		{
			++Cursor;
		}
		const TCHAR* Start = Cursor;
		for (;;)
		{
			// Letters and the units after '=' end no key: they are passed over with one test each, four to a step where
			// they run (a unit is read only after the ones before it passed, so the text's end is never read past), and
			// again after another unit that ends none, such as the dot of "PinType.".
			while (Cursor[0] > '=' && Cursor[1] > '=' && Cursor[2] > '=' && Cursor[3] > '=')
			{
				Cursor += 4;
			}
			const TCHAR Ch = *Cursor;
			if (Ch <= '=' && (Ch == 0 || Ch == '=' || Ch == ',' || Ch == ')'))
			{
				break;
			}
			++Cursor;
		}
		if (*Cursor != '=')
		{
			return false;
		}
		const TCHAR* End = Cursor;
		while (End > Start && FChar::IsWhitespace(End[-1]))
		{
			--End;
		}
		OutKey = Start;
		OutKeyLen = static_cast<int32>(End - Start);
		++Cursor;
		return true;
	}

	/**
	 * Skips one value (quoted text and parentheses kept together); OutStart and OutEnd bound its text without the white
	 * space around it, where it stands.
	 */
	void ReadRawValue(const TCHAR*& Cursor, const TCHAR*& OutStart, const TCHAR*& OutEnd)
	{
		const TCHAR* Start = Cursor;
		int32 Depth = 0;
		for (;;)
		{
			// The units after ',' neither quote, nest nor separate (a backslash matters only in quotes): one test each, four
			// to a step. A unit is read only after the ones before it passed, so that the text's end is never read past.
			while (Cursor[0] > ',' && Cursor[1] > ',' && Cursor[2] > ',' && Cursor[3] > ',')
			{
				Cursor += 4;
			}
			const TCHAR Ch = *Cursor;
			if (Ch > ',')
			{
				++Cursor;
				continue;
			}
			if (Ch == 0)
			{
				break;
			}
			if (Ch == '"')
			{
				// Quoted text runs to its closing quote, a backslash taking the unit after it; an unclosed quote to the end.
				for (++Cursor; *Cursor && *Cursor != '"'; ++Cursor)
				{
					if (*Cursor == '\\' && Cursor[1])
					{
						++Cursor;
					}
				}
				if (*Cursor)
				{
					++Cursor;
				}
				continue;
			}
			if (Ch == '(')
			{
				++Depth;
			}
			else if (Ch == ')')
			{
				if (Depth == 0)
				{
					break;
				}
				--Depth;
			}
			else if (Ch == ',' && Depth == 0)
			{
				break;
			}
			++Cursor;
		}
		OutStart = Start;
		OutEnd = Cursor;
		TrimPinText(OutStart, OutEnd);
	}

	/** Reads a quoted or bare value with the engine's delimited text rules. */
	template <typename PropertyType, typename ValueType>
	void ReadValue(const FString& Value, ValueType& Out, UObject* Parent, FOutputDevice* ErrorText)
	{
		static PropertyType* Reader = new PropertyType(FFieldVariant(), NAME_None, RF_NoFlags, 0, CPF_None);
		Reader->ImportText_Direct(*Value, &Out, Parent, PPF_Delimited, ErrorText);
	}

	/** The fields of a pin record that a pin reads. */
	enum class EPinTextField : uint8
	{
		Other,
		PinId,
		PinName,
		PinFriendlyName,
		DefaultTextValue,
		PinToolTip,
		Direction,
		DefaultValue,
		AutogeneratedDefaultValue,
		DefaultObject,
		LinkedTo,
		SubPins,
		ParentPin,
		ReferencePassThroughConnection,
		PersistentGuid,
		bHidden,
		bNotConnectable,
		bDefaultValueIsReadOnly,
		bDefaultValueIsIgnored,
		bAdvancedView,
		bOrphanedPin,
	};

	/**
	 * Names listed by their length, so that a key read in place is compared, without case as names are, only with the
	 * names of its own length.
	 */
	template <typename ValueType>
	class TNamesByLength
	{
	public:
		void Add(const TCHAR* Name, int32 NameLen, ValueType Value)
		{
			if (ByLength.Num() <= NameLen)
			{
				ByLength.SetNum(NameLen + 1);
			}
			ByLength[NameLen].Add({Name, Value});
		}

		/**
		 * The value of the name Key spells, or Missing. Keys are nearly always spelled as the names are listed, so they are
		 * compared unit for unit first and without case only when none matches (no two names differ by case alone).
		 */
		ValueType Find(const TCHAR* Key, int32 KeyLen, ValueType Missing) const
		{
			if (KeyLen >= ByLength.Num())
			{
				return Missing;
			}
			for (const TPair<const TCHAR*, ValueType>& Entry : ByLength[KeyLen])
			{
				if (FMemory::Memcmp(Key, Entry.Key, KeyLen * sizeof(TCHAR)) == 0)
				{
					return Entry.Value;
				}
			}
			for (const TPair<const TCHAR*, ValueType>& Entry : ByLength[KeyLen])
			{
				if (FCString::Strnicmp(Key, Entry.Key, KeyLen) == 0)
				{
					return Entry.Value;
				}
			}
			return Missing;
		}

	private:
		TArray<TArray<TPair<const TCHAR*, ValueType>>> ByLength;
	};

	/** The field a record key names, compared without case as keys are. */
	EPinTextField FindPinTextField(const TCHAR* Key, int32 KeyLen)
	{
		static const TNamesByLength<EPinTextField> Fields = []
		{
			const TPair<const TCHAR*, EPinTextField> Keys[] = {
				{TEXT("PinId"), EPinTextField::PinId},
				{TEXT("PinName"), EPinTextField::PinName},
				{TEXT("PinFriendlyName"), EPinTextField::PinFriendlyName},
				{TEXT("DefaultTextValue"), EPinTextField::DefaultTextValue},
				{TEXT("PinToolTip"), EPinTextField::PinToolTip},
				{TEXT("Direction"), EPinTextField::Direction},
				{TEXT("DefaultValue"), EPinTextField::DefaultValue},
				{TEXT("AutogeneratedDefaultValue"), EPinTextField::AutogeneratedDefaultValue},
				{TEXT("DefaultObject"), EPinTextField::DefaultObject},
				{TEXT("LinkedTo"), EPinTextField::LinkedTo},
				{TEXT("SubPins"), EPinTextField::SubPins},
				{TEXT("ParentPin"), EPinTextField::ParentPin},
				{TEXT("ReferencePassThroughConnection"), EPinTextField::ReferencePassThroughConnection},
				{TEXT("PersistentGuid"), EPinTextField::PersistentGuid},
				{TEXT("bHidden"), EPinTextField::bHidden},
				{TEXT("bNotConnectable"), EPinTextField::bNotConnectable},
				{TEXT("bDefaultValueIsReadOnly"), EPinTextField::bDefaultValueIsReadOnly},
				{TEXT("bDefaultValueIsIgnored"), EPinTextField::bDefaultValueIsIgnored},
				{TEXT("bAdvancedView"), EPinTextField::bAdvancedView},
				{TEXT("bOrphanedPin"), EPinTextField::bOrphanedPin},
			};
			TNamesByLength<EPinTextField> Names;
			for (const TPair<const TCHAR*, EPinTextField>& Key : Keys)
			{
				Names.Add(Key.Key, FCString::Strlen(Key.Key), Key.Value);
			}
			return Names;
		}();
		return Fields.Find(Key, KeyLen, EPinTextField::Other);
	}

	/** A member of the pin type, the start of its field ("PinType.PinCategory=") and the text of its value at the default. */
	struct FPinTypeField
	{
		FProperty* Property;
		FString KeyAndEquals;
		FString DefaultText;
		/** Where the member stands in a pin type, for a comparison with its default without asking the property. */
		int32 Offset;
		/** Where "Key=Default," of this member starts in PinTypeDefaultsText. */
		int32 DefaultsTextStart;
	};

	/**
	 * The pin type's members in order, made once. A member's default text is written, as the property writes it, for a
	 * default value against another: most members of most pins hold their default, and a value the same byte for byte
	 * is written the same.
	 */
	const TArray<FPinTypeField>& PinTypeFields()
	{
		static const TArray<FPinTypeField> Fields = []
		{
			const FEdGraphPinType Defaults;
			const FEdGraphPinType Value;
			TArray<FPinTypeField> List;
			int32 DefaultsTextStart = 0;
			for (TFieldIterator<FProperty> It(FEdGraphPinType::StaticStruct()); It; ++It)
			{
				const int32 Offset = static_cast<int32>(static_cast<const uint8*>(It->ContainerPtrToValuePtr<void>(&Value)) - reinterpret_cast<const uint8*>(&Value));
				FPinTypeField& Field = List.Add_GetRef({*It, TEXT("PinType.") + It->GetName() + TEXT("="), FString(), Offset, DefaultsTextStart});
				It->ExportTextItem_Direct(Field.DefaultText, It->ContainerPtrToValuePtr<void>(&Value), It->ContainerPtrToValuePtr<void>(&Defaults), nullptr, PPF_Delimited);
				DefaultsTextStart += Field.KeyAndEquals.Len() + Field.DefaultText.Len() + 1;
			}
			return List;
		}();
		return Fields;
	}

	/**
	 * Every member of the pin type written at its default, in order ("PinType.PinCategory=\"\",PinType.PinSubCategory=..."):
	 * most members of most pins hold their defaults, and a run of them is appended from this text at once.
	 */
	const FString& PinTypeDefaultsText()
	{
		static const FString Text = []
		{
			FString Joined;
			for (const FPinTypeField& Field : PinTypeFields())
			{
				Joined += Field.KeyAndEquals;
				Joined += Field.DefaultText;
				Joined.AppendChar(',');
			}
			return Joined;
		}();
		return Text;
	}

	/**
	 * The end of a pin record for each setting of its six flags (bit 0 bHidden up to bit 5 bOrphanedPin, in the order
	 * they are written): "bHidden=False,...,bOrphanedPin=False,)". Every pin writes one, mostly the same.
	 */
	const FString& PinFlagsText(uint32 Flags)
	{
		static const TArray<FString> Texts = []
		{
			const TCHAR* const Keys[] = {TEXT("bHidden="), TEXT("bNotConnectable="), TEXT("bDefaultValueIsReadOnly="), TEXT("bDefaultValueIsIgnored="),
				TEXT("bAdvancedView="), TEXT("bOrphanedPin=")};
			TArray<FString> List;
			for (uint32 Combination = 0; Combination < (1u << UE_ARRAY_COUNT(Keys)); ++Combination)
			{
				FString& Text = List.AddDefaulted_GetRef();
				for (uint32 Bit = 0; Bit < UE_ARRAY_COUNT(Keys); ++Bit)
				{
					Text += Keys[Bit];
					Text += (Combination & (1u << Bit)) ? TEXT("True,") : TEXT("False,");
				}
				Text.AppendChar(')');
			}
			return List;
		}();
		return Texts[Flags];
	}

	/** The pin type's member of that name (read in place, NameLen long), compared without case as names are; listed once. */
	const FPinTypeField* PinTypeMember(const TCHAR* Name, int32 NameLen)
	{
		struct FMembers
		{
			/** The names the list points into. */
			TArray<FString> Names;
			TNamesByLength<const FPinTypeField*> ByName;
		};
		static const FMembers Members = []
		{
			FMembers List;
			for (const FPinTypeField& Field : PinTypeFields())
			{
				List.Names.Add(Field.Property->GetName());
			}
			for (int32 Index = 0; Index < PinTypeFields().Num(); ++Index)
			{
				List.ByName.Add(*List.Names[Index], List.Names[Index].Len(), &PinTypeFields()[Index]);
			}
			return List;
		}();
		return Members.ByName.Find(Name, NameLen, nullptr);
	}

	/**
	 * Reads a pin type member's value. A member that holds its default and is given the text its default is written as
	 * keeps its value without a reading: that text reads as the default, and most members of most pins are written so.
	 */
	void ImportPinTypeMember(const FPinTypeField& Field, const TCHAR* ValueStart, const TCHAR* ValueEnd, FString& Value, FEdGraphPinType& PinType, UObject* Parent,
		FOutputDevice* ErrorText)
	{
		static const FEdGraphPinType Defaults;
		uint8* Member = reinterpret_cast<uint8*>(&PinType) + Field.Offset;
		const int32 ValueLen = static_cast<int32>(ValueEnd - ValueStart);
		const bool bDefaultText = ValueLen == Field.DefaultText.Len() && FMemory::Memcmp(ValueStart, *Field.DefaultText, ValueLen * sizeof(TCHAR)) == 0;
		if (bDefaultText && FMemory::Memcmp(Member, reinterpret_cast<const uint8*>(&Defaults) + Field.Offset, Field.Property->GetElementSize()) == 0)
		{
			return;
		}
		// The value is copied only to be read, so that reading it stops at its own end.
		Value.Reset();
		Value.AppendChars(ValueStart, ValueLen);
		Field.Property->ImportText_Direct(*Value, Member, Parent, PPF_Delimited, ErrorText);
	}

	/** True for the word "True" in any case, as a flag is read. */
	bool IsTrueWord(const TCHAR* ValueStart, const TCHAR* ValueEnd)
	{
		static const TCHAR* const TrueWord = TEXT("True");
		static const int32 TrueWordLen = FCString::Strlen(TrueWord);
		return ValueEnd - ValueStart == TrueWordLen && FCString::Strnicmp(ValueStart, TrueWord, TrueWordLen) == 0;
	}
}

bool UEdGraphPin::ExportTextItem(FString& ValueStr, int32 PortFlags) const
{
	// Every field is appended straight to ValueStr, without a string of its own.
	AppendLiteral(ValueStr, TEXT("(PinId="));
	PinId.AppendString(ValueStr, EGuidFormats::Digits);
	ValueStr.AppendChar(',');
	// Like every field, the name is written only when it is not the default (None).
	if (!PinName.IsNone())
	{
		AppendLiteral(ValueStr, TEXT("PinName="));
		AppendQuoted(ValueStr, PinName.ToString());
		ValueStr.AppendChar(',');
	}
	if (!PinFriendlyName.IsEmpty())
	{
		AppendLiteral(ValueStr, TEXT("PinFriendlyName="));
		AppendInvariantText(ValueStr, PinFriendlyName);
		ValueStr.AppendChar(',');
	}
	if (!PinToolTip.IsEmpty())
	{
		AppendLiteral(ValueStr, TEXT("PinToolTip="));
		AppendQuoted(ValueStr, PinToolTip);
		ValueStr.AppendChar(',');
	}
	if (Direction == EGPD_Output)
	{
		AppendLiteral(ValueStr, TEXT("Direction=\"EGPD_Output\","));
	}
	// The pin type's members one by one, as the engine writes them ("PinType.PinCategory=..."); a member that holds
	// its default byte for byte is written as its default is, and a run of them is copied from the defaults' text.
	static const FEdGraphPinType Defaults;
	const FString& DefaultsText = PinTypeDefaultsText();
	const TArray<FPinTypeField>& Fields = PinTypeFields();
	int32 DefaultRunStart = 0;
	for (const FPinTypeField& Field : Fields)
	{
		const uint8* Value = reinterpret_cast<const uint8*>(&PinType) + Field.Offset;
		const uint8* Default = reinterpret_cast<const uint8*>(&Defaults) + Field.Offset;
		if (FMemory::Memcmp(Value, Default, Field.Property->GetElementSize()) == 0)
		{
			continue;
		}
		ValueStr.AppendChars(*DefaultsText + DefaultRunStart, Field.DefaultsTextStart - DefaultRunStart);
		ValueStr += Field.KeyAndEquals;
		Field.Property->ExportTextItem_Direct(ValueStr, Value, Default, nullptr, PPF_Delimited);
		ValueStr.AppendChar(',');
		DefaultRunStart = Field.DefaultsTextStart + Field.KeyAndEquals.Len() + Field.DefaultText.Len() + 1;
	}
	ValueStr.AppendChars(*DefaultsText + DefaultRunStart, DefaultsText.Len() - DefaultRunStart);
	if (!DefaultValue.IsEmpty())
	{
		AppendLiteral(ValueStr, TEXT("DefaultValue="));
		AppendQuoted(ValueStr, DefaultValue);
		ValueStr.AppendChar(',');
	}
	if (!AutogeneratedDefaultValue.IsEmpty())
	{
		AppendLiteral(ValueStr, TEXT("AutogeneratedDefaultValue="));
		AppendQuoted(ValueStr, AutogeneratedDefaultValue);
		ValueStr.AppendChar(',');
	}
	// Like the other default fields, written only where it differs from a new pin's (none).
	if (DefaultObject)
	{
		AppendLiteral(ValueStr, TEXT("DefaultObject="));
		AppendQuoted(ValueStr, DefaultObject->GetPathName());
		ValueStr.AppendChar(',');
	}
	if (!DefaultTextValue.IsEmpty())
	{
		AppendLiteral(ValueStr, TEXT("DefaultTextValue="));
		AppendInvariantText(ValueStr, DefaultTextValue);
		ValueStr.AppendChar(',');
	}
	if (!LinkedTo.IsEmpty())
	{
		AppendLiteral(ValueStr, TEXT("LinkedTo=("));
		for (const UEdGraphPin* Linked : LinkedTo)
		{
			AppendPinReference(ValueStr, Linked);
			ValueStr.AppendChar(',');
		}
		AppendLiteral(ValueStr, TEXT("),"));
	}
	if (!SubPins.IsEmpty())
	{
		AppendLiteral(ValueStr, TEXT("SubPins=("));
		for (const UEdGraphPin* SubPin : SubPins)
		{
			AppendPinReference(ValueStr, SubPin);
			ValueStr.AppendChar(',');
		}
		AppendLiteral(ValueStr, TEXT("),"));
	}
	if (ParentPin)
	{
		AppendLiteral(ValueStr, TEXT("ParentPin="));
		AppendPinReference(ValueStr, ParentPin);
		ValueStr.AppendChar(',');
	}
	if (ReferencePassThroughConnection)
	{
		AppendLiteral(ValueStr, TEXT("ReferencePassThroughConnection="));
		AppendPinReference(ValueStr, ReferencePassThroughConnection);
		ValueStr.AppendChar(',');
	}
	AppendLiteral(ValueStr, TEXT("PersistentGuid="));
	PersistentGuid.AppendString(ValueStr, EGuidFormats::Digits);
	ValueStr.AppendChar(',');
	const uint32 Flags = (bHidden ? 1u : 0u) | (bNotConnectable ? 2u : 0u) | (bDefaultValueIsReadOnly ? 4u : 0u) | (bDefaultValueIsIgnored ? 8u : 0u)
		| (bAdvancedView ? 16u : 0u) | (bOrphanedPin ? 32u : 0u);
	ValueStr += PinFlagsText(Flags);
	return true;
}

bool UEdGraphPin::ImportTextItem(const TCHAR*& Buffer, int32 PortFlags, UObject* Parent, FOutputDevice* ErrorText)
{
	const TCHAR* Cursor = Buffer;
	while (FChar::IsWhitespace(*Cursor))
	{
		++Cursor;
	}
	if (*Cursor != '(')
	{
		ErrorText->Logf(TEXT("Pin: missing opening parenthesis: %s"), Buffer);
		return false;
	}
	++Cursor;
	TArray<TPair<FName, FGuid>> Links;
	FPendingSubPins SubPinRelations;
	// Of a length known here, so that a key is compared with it as two words rather than unit by unit.
	static constexpr TCHAR PinTypePrefix[] = TEXT("PinType.");
	constexpr int32 PinTypePrefixLen = UE_ARRAY_COUNT(PinTypePrefix) - 1;
	const TCHAR* Key = nullptr;
	int32 KeyLen = 0;
	const TCHAR* ValueStart = nullptr;
	const TCHAR* ValueEnd = nullptr;
	// A value is copied, into one string whose room every field reuses, only for a reader that takes a string.
	FString Value;
	auto CopyValue = [&Value, &ValueStart, &ValueEnd]() -> const FString&
	{
		Value.Reset();
		Value.AppendChars(ValueStart, static_cast<int32>(ValueEnd - ValueStart));
		return Value;
	};
	FString Scratch;
	for (;;)
	{
		while (FChar::IsWhitespace(*Cursor) || *Cursor == ',')
		{
			++Cursor;
		}
		if (*Cursor == ')')
		{
			++Cursor;
			break;
		}
		if (!ReadFieldKey(Cursor, Key, KeyLen))
		{
			ErrorText->Logf(TEXT("Pin: a field without '=': %s"), Buffer);
			return false;
		}
		ReadRawValue(Cursor, ValueStart, ValueEnd);
		// Half of a record's fields are the pin type's members: those are told by their prefix before any other key.
		if (KeyLen >= PinTypePrefixLen && FMemory::Memcmp(Key, PinTypePrefix, PinTypePrefixLen * sizeof(TCHAR)) == 0)
		{
			if (const FPinTypeField* Member = PinTypeMember(Key + PinTypePrefixLen, KeyLen - PinTypePrefixLen))
			{
				ImportPinTypeMember(*Member, ValueStart, ValueEnd, Value, PinType, Parent, ErrorText);
			}
			continue;
		}
		const EPinTextField Field = FindPinTextField(Key, KeyLen);
		if (Field == EPinTextField::PinId)
		{
			FGuid::Parse(CopyValue(), PinId);
		}
		else if (Field == EPinTextField::PinName)
		{
			ReadValue<FNameProperty>(CopyValue(), PinName, Parent, ErrorText);
		}
		else if (Field == EPinTextField::PinFriendlyName)
		{
			ReadValue<FTextProperty>(CopyValue(), PinFriendlyName, Parent, ErrorText);
		}
		else if (Field == EPinTextField::DefaultTextValue)
		{
			ReadValue<FTextProperty>(CopyValue(), DefaultTextValue, Parent, ErrorText);
		}
		else if (Field == EPinTextField::PinToolTip)
		{
			ReadValue<FStrProperty>(CopyValue(), PinToolTip, Parent, ErrorText);
		}
		else if (Field == EPinTextField::Direction)
		{
			FString DirectionName;
			ReadValue<FStrProperty>(CopyValue(), DirectionName, Parent, ErrorText);
			Direction = DirectionName == TEXT("EGPD_Output") ? EGPD_Output : EGPD_Input;
		}
		else if (Field == EPinTextField::DefaultValue)
		{
			ReadValue<FStrProperty>(CopyValue(), DefaultValue, Parent, ErrorText);
		}
		else if (Field == EPinTextField::AutogeneratedDefaultValue)
		{
			ReadValue<FStrProperty>(CopyValue(), AutogeneratedDefaultValue, Parent, ErrorText);
		}
		else if (Field == EPinTextField::DefaultObject)
		{
			FString Path;
			ReadValue<FStrProperty>(CopyValue(), Path, Parent, ErrorText);
			DefaultObject = Path == TEXT("None") ? nullptr : FObjectPropertyBase::FindImportedObject(nullptr, Parent, UObject::StaticClass(), nullptr, *Path);
		}
		else if (Field == EPinTextField::LinkedTo)
		{
			ForEachPinReference(ValueStart, ValueEnd, [&Scratch, &Links](const TCHAR* EntryStart, const TCHAR* EntryEnd)
				{
					FName NodeName;
					FGuid LinkedId;
					if (ParsePinReference(EntryStart, EntryEnd, Scratch, NodeName, LinkedId))
					{
						Links.Add({NodeName, LinkedId});
					}
				});
		}
		else if (Field == EPinTextField::SubPins)
		{
			ForEachPinReference(ValueStart, ValueEnd, [&Scratch, &SubPinRelations](const TCHAR* EntryStart, const TCHAR* EntryEnd)
				{
					FName NodeName;
					FGuid SubPinId;
					if (ParsePinReference(EntryStart, EntryEnd, Scratch, NodeName, SubPinId))
					{
						SubPinRelations.SubPinIds.Add(SubPinId);
					}
				});
		}
		else if (Field == EPinTextField::ParentPin)
		{
			FName NodeName;
			FGuid ParentId;
			if (ParsePinReference(ValueStart, ValueEnd, Scratch, NodeName, ParentId))
			{
				SubPinRelations.ParentPinId = ParentId;
			}
		}
		else if (Field == EPinTextField::ReferencePassThroughConnection)
		{
			FName NodeName;
			FGuid PassThroughId;
			if (ParsePinReference(ValueStart, ValueEnd, Scratch, NodeName, PassThroughId))
			{
				SubPinRelations.PassThroughPinId = PassThroughId;
			}
		}
		else if (Field == EPinTextField::PersistentGuid)
		{
			FGuid::Parse(CopyValue(), PersistentGuid);
		}
		else
		{
			// The flags are bit fields: set the one the field names.
			const bool bValue = IsTrueWord(ValueStart, ValueEnd);
			switch (Field)
			{
			case EPinTextField::bHidden: bHidden = bValue; break;
			case EPinTextField::bNotConnectable: bNotConnectable = bValue; break;
			case EPinTextField::bDefaultValueIsReadOnly: bDefaultValueIsReadOnly = bValue; break;
			case EPinTextField::bDefaultValueIsIgnored: bDefaultValueIsIgnored = bValue; break;
			case EPinTextField::bAdvancedView: bAdvancedView = bValue; break;
			case EPinTextField::bOrphanedPin: bOrphanedPin = bValue; break;
			default: break;
			}
		}
	}
	for (const TPair<FName, FGuid>& Link : Links)
	{
		UnresolvedLinks().Add({this, Link.Key, Link.Value});
	}
	if (SubPinRelations.ParentPinId.IsValid() || !SubPinRelations.SubPinIds.IsEmpty() || SubPinRelations.PassThroughPinId.IsValid())
	{
		PendingSubPins().Add(this, MoveTemp(SubPinRelations));
	}
	Buffer = Cursor;
	return true;
}

namespace
{
	UEdGraph* GraphOf(const FUnresolvedLink& Link)
	{
		const UEdGraphNode* Node = Link.Pin->GetOwningNode();
		return Node ? Node->GetGraph() : nullptr;
	}

	/**
	 * Makes the waiting links of the pins whose graph Selects takes, both ways; the others keep waiting. Each pin
	 * lists its links in the order its own text names them, as the engine's load keeps a pin's LinkedTo in its
	 * serialized order; a link its text does not name (one named from the other end only) follows them. Nodes and
	 * pins are looked up through maps built once, and a link named twice is made once, so the work is linear in the
	 * links. Returns how many links named a pin that does not exist (a warning each when bWarnEach).
	 */
	int32 ResolvePinReferences(const TFunctionRef<bool(const UEdGraph*)>& Selects, bool bWarnEach)
	{
		TArray<FUnresolvedLink> Pending = MoveTemp(UnresolvedLinks());
		UnresolvedLinks().Reset();
		TMap<TPair<const UEdGraph*, FName>, UEdGraphNode*> NodeByName;
		TMap<TPair<const UEdGraphNode*, FGuid>, UEdGraphPin*> PinById;
		TSet<const UEdGraphNode*> IndexedNodes;
		// Each end of a made link as (pin, the pin it lists), in the order the texts name them.
		TSet<TPair<UEdGraphPin*, UEdGraphPin*>> Listed;
		TArray<TPair<UEdGraphPin*, UEdGraphPin*>> Made;
		int32 NumDropped = 0;
		for (const FUnresolvedLink& Link : Pending)
		{
			UEdGraph* Graph = GraphOf(Link);
			if (!Selects(Graph))
			{
				UnresolvedLinks().Add(Link);
				continue;
			}
			const TPair<const UEdGraph*, FName> NodeKey{Graph, Link.NodeName};
			UEdGraphNode** FoundNode = NodeByName.Find(NodeKey);
			UEdGraphNode* Node = FoundNode ? *FoundNode
				: NodeByName.Add(NodeKey, Graph ? Cast<UEdGraphNode>(StaticFindObjectFast(UEdGraphNode::StaticClass(), Graph, Link.NodeName)) : nullptr);
			if (Node && !IndexedNodes.Contains(Node))
			{
				IndexedNodes.Add(Node);
				for (UEdGraphPin* Pin : Node->Pins)
				{
					PinById.FindOrAdd({Node, Pin->PinId}, Pin);
				}
			}
			UEdGraphPin* Target = Node ? PinById.FindRef({Node, Link.PinId}) : nullptr;
			if (!Target)
			{
				++NumDropped;
				if (bWarnEach)
				{
					UE_LOG(LogEdGraphPin, Warning, TEXT("Pin %s of %s links to a pin that does not exist (%s %s); the link is dropped"), *Link.Pin->GetName(),
						*GetPathNameSafe(Link.Pin->GetOwningNode()), *Link.NodeName.ToString(), *Link.PinId.ToString());
				}
				continue;
			}
			if (Target == Link.Pin)
			{
				continue;
			}
			bool bAlreadyListed = false;
			Listed.Add({Link.Pin, Target}, &bAlreadyListed);
			if (!bAlreadyListed)
			{
				Link.Pin->LinkedTo.Add(Target);
				Made.Add({Link.Pin, Target});
			}
		}
		for (const TPair<UEdGraphPin*, UEdGraphPin*>& Link : Made)
		{
			bool bAlreadyListed = false;
			Listed.Add({Link.Value, Link.Key}, &bAlreadyListed);
			if (!bAlreadyListed)
			{
				Link.Value->LinkedTo.Add(Link.Key);
			}
		}
		return NumDropped;
	}
}

void UEdGraphPin::ResolveAllPinReferences()
{
	ResolvePinReferences([](const UEdGraph*) { return true; }, true);
}

int32 UEdGraphPin::ResolveAllPinReferencesCountingDropped()
{
	return ResolvePinReferences([](const UEdGraph*) { return true; }, false);
}

void UEdGraphPin::ResolvePinReferencesOfGraph(const UEdGraph* Graph)
{
	ResolvePinReferences([Graph](const UEdGraph* Owner) { return Owner == Graph; }, true);
}

void UEdGraphPin::ResolveSubPinReferences(UEdGraphNode* Node)
{
	TMap<UEdGraphPin*, FPendingSubPins>& Pending = PendingSubPins();
	if (Pending.IsEmpty())
	{
		return;
	}
	TMap<FGuid, UEdGraphPin*> PinById;
	for (UEdGraphPin* Pin : Node->Pins)
	{
		PinById.FindOrAdd(Pin->PinId, Pin);
	}
	// A sub-pin names its parent; a parent lists its sub-pins. Either side is enough; a pin has one parent and
	// never becomes its own ancestor.
	auto Attach = [](UEdGraphPin* Parent, UEdGraphPin* Child)
	{
		bool bChildIsAncestor = false;
		for (const UEdGraphPin* Ancestor = Parent; Ancestor && !bChildIsAncestor; Ancestor = Ancestor->ParentPin)
		{
			bChildIsAncestor = Ancestor == Child;
		}
		if (Parent && Child && !bChildIsAncestor && !Child->ParentPin)
		{
			Child->ParentPin = Parent;
			Parent->SubPins.Add(Child);
		}
	};
	for (UEdGraphPin* Pin : Node->Pins)
	{
		if (const FPendingSubPins* Relations = Pending.Find(Pin))
		{
			for (const FGuid& SubPinId : Relations->SubPinIds)
			{
				Attach(Pin, PinById.FindRef(SubPinId));
			}
		}
	}
	for (UEdGraphPin* Pin : Node->Pins)
	{
		if (const FPendingSubPins* Relations = Pending.Find(Pin); Relations && Relations->ParentPinId.IsValid())
		{
			Attach(PinById.FindRef(Relations->ParentPinId), Pin);
		}
		if (const FPendingSubPins* Relations = Pending.Find(Pin); Relations && Relations->PassThroughPinId.IsValid())
		{
			Pin->AssignByRefPassThroughConnection(PinById.FindRef(Relations->PassThroughPinId));
		}
		Pending.Remove(Pin);
	}
}
