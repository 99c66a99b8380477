/*
 * Implements the nodes that make a structure, break it into members, or get and set some of its
 * members. In each of them AllocateDefaultPins hands StructType and the saved ShowPinForProperties
 * records to a pin manager, which brings the records in line with the structure's members and then
 * creates pins for the visible ones. The managers differ in which members they accept, which start
 * visible and what default a pin gets. StructType must therefore be set before pins are allocated,
 * which the menu spawners do as they create a node. When a structure changes, renamed members are
 * matched to their old pins by a persistent guid.
 */
#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "K2Node_BreakStruct.h"
#include "K2Node_MakeStruct.h"
#include "K2Node_SetFieldsInStruct.h"
#include "K2Node_StructMemberGet.h"
#include "K2Node_StructMemberSet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/StructureEditorUtils.h"
#include "StructUtils/UserDefinedStruct.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/ObjectSaveContext.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"
#include "UserDefinedStructure/UserDefinedStructEditorData.h"

using UE::CoreUObject::AddNativeProperty;

// The flags are registered through setters because C++ has no pointer to a bit-field member,
// unlike the plain fields above them. Only bShowPin carries CPF_Edit, so it is the one flag open
// to editing.
IMPLEMENT_INTRINSIC_STRUCT(FOptionalPinFromProperty, TEXT("/Script/BlueprintGraph"), {
	AddNativeProperty(Struct, TEXT("PropertyName"), &FOptionalPinFromProperty::PropertyName);
	AddNativeProperty(Struct, TEXT("PropertyFriendlyName"), &FOptionalPinFromProperty::PropertyFriendlyName);
	AddNativeProperty(Struct, TEXT("PropertyTooltip"), &FOptionalPinFromProperty::PropertyTooltip);
	AddNativeProperty(Struct, TEXT("CategoryName"), &FOptionalPinFromProperty::CategoryName);
	UE::CoreUObject::AddNativeBitfieldProperty<FOptionalPinFromProperty>(Struct, TEXT("bShowPin"), ORLIX_NATIVE_BITFIELD_SETTER(FOptionalPinFromProperty, bShowPin), CPF_Edit);
	UE::CoreUObject::AddNativeBitfieldProperty<FOptionalPinFromProperty>(Struct, TEXT("bCanToggleVisibility"), ORLIX_NATIVE_BITFIELD_SETTER(FOptionalPinFromProperty, bCanToggleVisibility));
	UE::CoreUObject::AddNativeBitfieldProperty<FOptionalPinFromProperty>(Struct, TEXT("bPropertyIsCustomized"), ORLIX_NATIVE_BITFIELD_SETTER(FOptionalPinFromProperty, bPropertyIsCustomized));
	UE::CoreUObject::AddNativeBitfieldProperty<FOptionalPinFromProperty>(Struct, TEXT("bHasOverridePin"), ORLIX_NATIVE_BITFIELD_SETTER(FOptionalPinFromProperty, bHasOverridePin));
	UE::CoreUObject::AddNativeBitfieldProperty<FOptionalPinFromProperty>(Struct, TEXT("bIsMarkedForAdvancedDisplay"), ORLIX_NATIVE_BITFIELD_SETTER(FOptionalPinFromProperty, bIsMarkedForAdvancedDisplay));
	UE::CoreUObject::AddNativeBitfieldProperty<FOptionalPinFromProperty>(Struct, TEXT("bIsOverrideEnabled"), ORLIX_NATIVE_BITFIELD_SETTER(FOptionalPinFromProperty, bIsOverrideEnabled));
	UE::CoreUObject::AddNativeBitfieldProperty<FOptionalPinFromProperty>(Struct, TEXT("bIsSetValuePinVisible"), ORLIX_NATIVE_BITFIELD_SETTER(FOptionalPinFromProperty, bIsSetValuePinVisible));
	UE::CoreUObject::AddNativeBitfieldProperty<FOptionalPinFromProperty>(Struct, TEXT("bIsOverridePinVisible"), ORLIX_NATIVE_BITFIELD_SETTER(FOptionalPinFromProperty, bIsOverridePinVisible));
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_StructOperation, UK2Node_Variable, {
	AddNativeProperty(Class, TEXT("StructType"), &UK2Node_StructOperation::StructType);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_StructMemberGet, UK2Node_StructOperation, {
	AddNativeProperty(Class, TEXT("ShowPinForProperties"), &UK2Node_StructMemberGet::ShowPinForProperties, CPF_Edit | CPF_EditFixedSize)
		->SetMetaData(TEXT("Category"), TEXT("PinOptions"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_StructMemberSet, UK2Node_StructOperation, {
	AddNativeProperty(Class, TEXT("ShowPinForProperties"), &UK2Node_StructMemberSet::ShowPinForProperties, CPF_Edit | CPF_EditFixedSize)
		->SetMetaData(TEXT("Category"), TEXT("PinOptions"));
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_MakeStruct, UK2Node_StructMemberSet, {
	AddNativeProperty(Class, TEXT("bMadeAfterOverridePinRemoval"), &UK2Node_MakeStruct::bMadeAfterOverridePinRemoval);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_BreakStruct, UK2Node_StructMemberGet, {
	AddNativeProperty(Class, TEXT("bMadeAfterOverridePinRemoval"), &UK2Node_BreakStruct::bMadeAfterOverridePinRemoval);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_SetFieldsInStruct, UK2Node_MakeStruct, {})

namespace
{
	/** A default-made value of a structure, for the defaults its members' pins start with. */
	class FStructSample
	{
	public:
		// Owns the sample value: the memory is zeroed, then the structure's own initialization
		// runs over it. Pointers from GetMemory are valid only while the sample lives.
		explicit FStructSample(const UScriptStruct* InStruct) : Struct(InStruct)
		{
			// At least one byte is asked for, so a structure of size 0 still gets a real address.
			Memory.SetNumZeroed(FMath::Max(Struct->GetPropertiesSize(), 1));
			Struct->InitializeStruct(Memory.GetData());
		}
		// Members such as strings may own memory of their own, so the value is destroyed before
		// the array frees its bytes.
		~FStructSample() { Struct->DestroyStruct(Memory.GetData()); }
		const uint8* GetMemory() const { return Memory.GetData(); }

	private:
		const UScriptStruct* Struct;
		TArray<uint8> Memory;
	};

	/**
	 * Whether Make can set the member: Blueprint-visible and writable, no static array, a pin type of its own, and no
	 * inline edit-condition flag (set by whether the member it enables is exposed). The editor also lets an
	 * editor-only Blueprint set read-only members editable anywhere; the stand-in has no editor-only Blueprints.
	 */
	bool CanBeSetByMake(const FProperty* Property)
	{
		// Metadata and flags are read straight from the property, so a null one has to be turned
		// away first.
		if (!Property || Property->HasMetaData(TEXT("InlineEditConditionToggle")) || Property->HasAllPropertyFlags(CPF_BlueprintReadOnly))
		{
			return false;
		}
		FEdGraphPinType PinType;
		// The converted pin type is thrown away; only whether the conversion succeeds matters. An
		// ArrayDim of 1 is a plain member, while int32 Values[4] has 4 and is refused.
		return Property->HasAllPropertyFlags(CPF_BlueprintVisible) && Property->ArrayDim <= 1 && GetDefault<UEdGraphSchema_K2>()->ConvertPropertyToPinType(Property, PinType);
	}

	/** The category Make and Break are listed under. */
	const TCHAR* const StructMenuCategory = TEXT("Utilities|Struct");

	/** The pins Set Members in Struct takes the structure by and passes it on by. */
	const TCHAR* const StructRefPinName = TEXT("StructRef");
	const TCHAR* const StructOutPinName = TEXT("StructOut");

	/** A structure's name as titles show it ("Vector", "Hit Result"). */
	FString StructOperationDisplayName(const UScriptStruct* Struct)
	{
		// Titles are also asked for when no structure is set, so null gives a placeholder.
		return Struct ? Struct->GetDisplayNameText().ToString() : FString(TEXT("<unknown struct>"));
	}
}

// Decides how a member's record starts: its pin can be toggled, and it is shown unless the member
// has PinHiddenByDefault or its structure has HiddenByDefault.
void UK2Node_StructOperation::FStructOperationOptionalPinManager::GetRecordDefaults(FProperty* TestProperty, FOptionalPinFromProperty& Record) const
{
	Record.bCanToggleVisibility = true;
	Record.bShowPin = true;
	if (TestProperty)
	{
		Record.bShowPin = !TestProperty->HasMetaData(TEXT("PinHiddenByDefault"));
		// The structure is asked only if the member is still visible, so it can hide a member but
		// never show one that hid itself.
		if (const UStruct* OwnerStruct = Record.bShowPin ? TestProperty->GetOwnerStruct() : nullptr)
		{
			Record.bShowPin = !OwnerStruct->HasMetaData(TEXT("HiddenByDefault"));
		}
	}
}

// Stamps the pin of a user-defined structure's member with that member's guid, which
// DoRenamedPinsMatch later compares. Members of other structures leave here without one and are
// matched by the base class's rules alone.
void UK2Node_StructOperation::FStructOperationOptionalPinManager::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex, FProperty* Property) const
{
	FOptionalPinManager::CustomizePinData(Pin, SourcePropertyName, ArrayIndex, Property);
	UUserDefinedStruct* Structure = Pin && Property ? Cast<UUserDefinedStruct>(Property->GetOwnerStruct()) : nullptr;
	if (!Structure || !Structure->EditorData)
	{
		return;
	}
	const FName MemberName = Property->GetFName();
	if (const FStructVariableDescription* Description = FStructureEditorUtils::GetVarDesc(Structure).FindByPredicate(
			[MemberName](const FStructVariableDescription& Candidate) { return Candidate.VarName == MemberName; }))
	{
		Pin->PersistentGuid = Description->VarGuid;
	}
}

// Second chance for pins the base class could not match. The structure's own pin is named after
// the structure, so direction and a compatible type are enough for it; a member pin needs the same
// guid as well. For example, if a member Health becomes HP and keeps its guid, the new HP pin
// takes over the links of the old Health pin.
bool UK2Node_StructOperation::DoRenamedPinsMatch(const UEdGraphPin* NewPin, const UEdGraphPin* OldPin, bool bStructInVariablesOut) const
{
	if (!NewPin || !OldPin || OldPin->Direction != NewPin->Direction || !GetDefault<UEdGraphSchema_K2>()->ArePinTypesCompatible(NewPin->PinType, OldPin->PinType))
	{
		return false;
	}
	// Break takes the structure in and Make gives it out, so the flag says on which side the
	// structure's pin lies. Exec pins on that side are already ruled out by the type check above.
	const EEdGraphPinDirection StructDirection = bStructInVariablesOut ? EGPD_Input : EGPD_Output;
	// Two pins without a guid compare as equal, so the validity test keeps unrelated members from
	// being matched.
	return OldPin->Direction == StructDirection || (NewPin->PersistentGuid == OldPin->PersistentGuid && OldPin->PersistentGuid.IsValid());
}

void UK2Node_StructOperation::ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const
{
	// A structure node needs no property of the class, so the variable nodes' check is passed over.
	UK2Node::ValidateNodeDuringCompilation(MessageLog);
}

// Adds one menu entry for each structure marked BlueprintType. With a metadata key given,
// structures that carry it are left out, as a native function does the job for them; null leaves
// none out.
void UK2Node_StructOperation::RegisterStructSpawners(FBlueprintActionDatabaseRegistrar& ActionRegistrar, const TCHAR* NativeFunctionMetaKey) const
{
	UClass* ActionKey = GetClass();
	if (!ActionRegistrar.IsOpenForRegistration(ActionKey))
	{
		return;
	}
	for (TObjectIterator<UScriptStruct> It; It; ++It)
	{
		if (!It->HasMetaData(TEXT("BlueprintType")) || (NativeFunctionMetaKey && It->HasMetaData(NativeFunctionMetaKey)))
		{
			continue;
		}
		// The entry can outlive the structure, so it holds a weak pointer and does not keep the
		// structure alive. If the structure is gone, StructType becomes null, and the make, break
		// and set-members nodes then create no pins.
		const TWeakObjectPtr<UScriptStruct> WeakStruct(*It);
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey, nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([WeakStruct](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
			{
				// The cast holds because the spawner creates nodes of ActionKey, the class of the
				// node that registered it. The structure is filled in here so that it is known
				// when the pins are allocated.
				static_cast<UK2Node_StructOperation*>(NewNode)->StructType = WeakStruct.Get();
			})));
	}
}

// The sample memory is borrowed, not copied, so the sample has to outlive the manager. It may be
// null, in which case the pins skip the sample's defaults.
UK2Node_MakeStruct::FMakeStructPinManager::FMakeStructPinManager(const uint8* InSampleStructMemory, UBlueprint* InOwningBP)
	: SampleStructMemory(InSampleStructMemory), OwningBP(InOwningBP), bHasAdvancedPins(false)
{
}

void UK2Node_MakeStruct::FMakeStructPinManager::GetRecordDefaults(FProperty* TestProperty, FOptionalPinFromProperty& Record) const
{
	FStructOperationOptionalPinManager::GetRecordDefaults(TestProperty, Record);
	Record.bIsMarkedForAdvancedDisplay = TestProperty && TestProperty->HasAnyPropertyFlags(CPF_AdvancedDisplay);
	// Gathers over all members and is never cleared, so one advanced member is enough to make
	// HasAdvancedPins true for the whole node.
	bHasAdvancedPins |= Record.bIsMarkedForAdvancedDisplay;
}

// Chooses a member pin's default in falling order: the MakeStructureDefaultValue metadata, then
// the member's value in the sample structure, then the default of the pin's type. A member that
// starts as 1.0 in a new structure thus shows 1.0 rather than the type's zero.
void UK2Node_MakeStruct::FMakeStructPinManager::CustomizePinData(UEdGraphPin* Pin, FName SourcePropertyName, int32 ArrayIndex, FProperty* Property) const
{
	FStructOperationOptionalPinManager::CustomizePinData(Pin, SourcePropertyName, ArrayIndex, Property);
	if (!Pin || !Property)
	{
		return;
	}
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	if (Property->HasAnyPropertyFlags(CPF_AdvancedDisplay))
	{
		Pin->bAdvancedView = true;
		bHasAdvancedPins = true;
	}
	const FString& MetadataDefaultValue = Property->GetMetaData(TEXT("MakeStructureDefaultValue"));
	// The metadata is taken without the validity check that the sample's value goes through below.
	if (!MetadataDefaultValue.IsEmpty())
	{
		Schema->SetPinAutogeneratedDefaultValue(Pin, MetadataDefaultValue);
		return;
	}
	// A value the pin refuses (an object's "None", a container, which takes a wire) leaves the pin its type's default.
	FString NewDefaultValue;
	// IsPinDefaultValid returns the reason for a refusal, so an empty text means that the value is
	// accepted.
	if (SampleStructMemory && FBlueprintEditorUtils::PropertyValueToString(Property, SampleStructMemory, NewDefaultValue)
		&& Schema->IsPinDefaultValid(Pin, NewDefaultValue, nullptr, FText::GetEmpty()).IsEmpty())
	{
		Schema->SetPinAutogeneratedDefaultValue(Pin, NewDefaultValue);
		return;
	}
	Schema->SetPinAutogeneratedDefaultValueBasedOnType(Pin);
}

bool UK2Node_MakeStruct::FMakeStructPinManager::CanTreatPropertyAsOptional(FProperty* TestProperty) const
{
	return CanBeSetByMake(TestProperty);
}

// Creates the structure output first and then an input for each visible member. Without a
// structure the node stays without pins, and ValidateNodeDuringCompilation reports it.
void UK2Node_MakeStruct::AllocateDefaultPins()
{
	UScriptStruct* Struct = StructType.Get();
	if (!Struct)
	{
		return;
	}
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, Struct, Struct->GetFName());
	bool bHasAdvancedPins = false;
	{
		// The sample is declared before the manager that points into it, so it is destroyed after
		// it. The defaults are already stored on the pins when both go.
		FStructSample Sample(Struct);
		FMakeStructPinManager OptionalPinManager(Sample.GetMemory(), GetBlueprint());
		OptionalPinManager.RebuildPropertyList(ShowPinForProperties, Struct);
		OptionalPinManager.CreateVisiblePins(ShowPinForProperties, Struct, EGPD_Input, this);
		bHasAdvancedPins = OptionalPinManager.HasAdvancedPins();
	}
	// A container member takes what is wired in, no default.
	for (UEdGraphPin* Pin : Pins)
	{
		Pin->bDefaultValueIsIgnored = Pin->bDefaultValueIsIgnored || Pin->PinType.IsContainer();
	}
	// A structure of many members shows its first two and folds the rest away.
	if (!bHasAdvancedPins && Pins.Num() > 5)
	{
		// Index 0 is the structure and 1 and 2 are the first two members. Five members make 6
		// pins, so members three to five, at indexes 3 to 5, are folded; four members make 5 pins
		// and all stay in view. The rule is skipped if a member is marked advanced itself, as that
		// marking then decides.
		for (int32 Index = 3; Index < Pins.Num(); ++Index)
		{
			Pins[Index]->bAdvancedView = true;
			bHasAdvancedPins = true;
		}
	}
	// Only a node with no display state is folded, so one the user has opened stays open when its
	// pins are made again.
	if (bHasAdvancedPins && AdvancedPinDisplay == ENodeAdvancedPins::NoPins)
	{
		AdvancedPinDisplay = ENodeAdvancedPins::Hidden;
	}
}

void UK2Node_MakeStruct::PostPlacedNewNode()
{
	Super::PostPlacedNewNode();
	// A newly placed node never had override pins, so it must not get the note that
	// ValidateNodeDuringCompilation gives to older nodes.
	bMadeAfterOverridePinRemoval = true;
}

void UK2Node_MakeStruct::PreSave(FObjectPreSaveContext SaveContext)
{
	Super::PreSave(SaveContext);
	// The stand-in never saves a package while one of its Blueprints compiles, which the editor leaves unmarked.
	if (FBlueprintEditorUtils::FindBlueprintForNode(this))
	{
		// Saving counts as the user's acknowledgement: the flag is stored with the asset and the
		// compile note stops. A node that belongs to no Blueprint is left as it is.
		bMadeAfterOverridePinRemoval = true;
	}
}

void UK2Node_MakeStruct::ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const
{
	Super::ValidateNodeDuringCompilation(MessageLog);
	// A missing structure is an error and hides the note about override pins. Each @@ in a message
	// is filled by the next argument, here the node and then its Blueprint.
	if (!StructType)
	{
		MessageLog.Error(TEXT("No Struct in @@"), this);
	}
	else if (!bMadeAfterOverridePinRemoval)
	{
		MessageLog.Note(TEXT("Override pins have been removed from @@ in @@, it functions the same as it did but some functionality may be deprecated! ")
						TEXT("This note will go away after you resave the asset!"),
			this, GetBlueprint());
	}
}

FText UK2Node_MakeStruct::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Make ") + StructOperationDisplayName(StructType.Get()));
}

FText UK2Node_MakeStruct::GetTooltipText() const
{
	return FText::FromString(TEXT("Adds a node that create a '") + StructOperationDisplayName(StructType.Get()) + TEXT("' from its members"));
}

UK2Node::ERedirectType UK2Node_MakeStruct::DoPinsMatchForReconstruction(const UEdGraphPin* NewPin, int32 NewPinIndex, const UEdGraphPin* OldPin, int32 OldPinIndex) const
{
	const ERedirectType Result = Super::DoPinsMatchForReconstruction(NewPin, NewPinIndex, OldPin, OldPinIndex);
	// The rename rule is tried only when the base class finds no match, so it cannot overrule an
	// exact one. False means the structure's pin is an output. Set Members in Struct inherits this
	// too.
	return Result == ERedirectType_None && DoRenamedPinsMatch(NewPin, OldPin, false) ? ERedirectType_Name : Result;
}

void UK2Node_MakeStruct::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// Structures with a native make function are left out, since that function is offered for them
	// instead.
	RegisterStructSpawners(ActionRegistrar, TEXT("HasNativeMake"));
}

FText UK2Node_MakeStruct::GetMenuCategory() const
{
	return FText::FromString(StructMenuCategory);
}

void UK2Node_BreakStruct::PostPlacedNewNode()
{
	Super::PostPlacedNewNode();
	bMadeAfterOverridePinRemoval = true;
}

void UK2Node_BreakStruct::PreSave(FObjectPreSaveContext SaveContext)
{
	Super::PreSave(SaveContext);
	// As Make's: the stand-in never saves while a Blueprint compiles.
	if (FBlueprintEditorUtils::FindBlueprintForNode(this))
	{
		bMadeAfterOverridePinRemoval = true;
	}
}

// Mirrors Make with the directions swapped: the structure comes in and the visible members go out.
// Outputs need no default values, so there is no sample structure here.
void UK2Node_BreakStruct::AllocateDefaultPins()
{
	UScriptStruct* Struct = StructType.Get();
	if (!Struct)
	{
		return;
	}
	UEdGraphPin* Input = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Struct, Struct, Struct->GetFName());
	// The structure is only read, so it is taken by const reference.
	Input->PinType.bIsReference = true;
	Input->PinType.bIsConst = true;

	// Break lists every Blueprint-visible member that can be a pin, read-only ones too.
	struct FBreakStructPinManager : public FStructOperationOptionalPinManager
	{
		virtual bool CanTreatPropertyAsOptional(FProperty* TestProperty) const override
		{
			FEdGraphPinType PinType;
			// Wider than CanBeSetByMake: beyond being Blueprint-visible, a member needs only a pin
			// type.
			return TestProperty && TestProperty->HasAnyPropertyFlags(CPF_BlueprintVisible) && GetDefault<UEdGraphSchema_K2>()->ConvertPropertyToPinType(TestProperty, PinType);
		}
	};
	FBreakStructPinManager OptionalPinManager;
	OptionalPinManager.RebuildPropertyList(ShowPinForProperties, Struct);
	OptionalPinManager.CreateVisiblePins(ShowPinForProperties, Struct, EGPD_Output, this);

	// A structure of many members shows its first two and folds the rest away.
	if (Pins.Num() > 5)
	{
		if (AdvancedPinDisplay == ENodeAdvancedPins::NoPins)
		{
			AdvancedPinDisplay = ENodeAdvancedPins::Hidden;
		}
		// Counts as Make does, with the structure at index 0 and members one and two kept in view.
		// Here the number of pins alone decides, whether or not a member is marked advanced.
		for (int32 Index = 3; Index < Pins.Num(); ++Index)
		{
			Pins[Index]->bAdvancedView = true;
		}
	}
}

void UK2Node_BreakStruct::ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const
{
	Super::ValidateNodeDuringCompilation(MessageLog);
	if (!StructType)
	{
		MessageLog.Error(TEXT("No Struct in @@"), this);
	}
	else if (!bMadeAfterOverridePinRemoval)
	{
		// Break reports removed override pins as a warning, where Make gives only a note.
		MessageLog.Warning(TEXT("Override pins have been removed from @@ in @@, please verify the Blueprint works as expected! See tooltips for enabling pin ")
						   TEXT("visibility for more details. This warning will go away after you resave the asset!"),
			this, GetBlueprint());
	}
}

FText UK2Node_BreakStruct::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Break ") + StructOperationDisplayName(StructType.Get()));
}

FText UK2Node_BreakStruct::GetTooltipText() const
{
	return FText::FromString(TEXT("Adds a node that breaks a '") + StructOperationDisplayName(StructType.Get()) + TEXT("' into its member fields"));
}

UK2Node::ERedirectType UK2Node_BreakStruct::DoPinsMatchForReconstruction(const UEdGraphPin* NewPin, int32 NewPinIndex, const UEdGraphPin* OldPin, int32 OldPinIndex) const
{
	const ERedirectType Result = Super::DoPinsMatchForReconstruction(NewPin, NewPinIndex, OldPin, OldPinIndex);
	// True means the structure's pin is an input, the opposite of Make.
	return Result == ERedirectType_None && DoRenamedPinsMatch(NewPin, OldPin, true) ? ERedirectType_Name : Result;
}

void UK2Node_BreakStruct::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	RegisterStructSpawners(ActionRegistrar, TEXT("HasNativeBreak"));
}

FText UK2Node_BreakStruct::GetMenuCategory() const
{
	return FText::FromString(StructMenuCategory);
}

// Does not call Make's version, because this node changes a structure that is wired in instead of
// giving out a new one. It has exec pins and a reference on both sides, and it does not fold long
// member lists by count.
void UK2Node_SetFieldsInStruct::AllocateDefaultPins()
{
	// Without a structure there is nothing to set, so the node has no pins at all, not even its exec pins.
	if (UScriptStruct* Struct = StructType.Get())
	{
		CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
		UEdGraphPin* Input = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Struct, Struct, StructRefPinName);
		Input->PinType.bIsReference = true;
		UEdGraphPin* Output = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, Struct, StructOutPinName);
		Output->PinType.bIsReference = true;
		// The input's reference comes out of the output: the structure wired in is the one set.
		Input->AssignByRefPassThroughConnection(Output);
		Output->PinToolTip = TEXT("Reference to the input struct");
		// As in Make, the sample must stay alive while the manager creates pins, since the member
		// defaults are read from it.
		FStructSample Sample(Struct);
		FSetFieldsInStructPinManager OptionalPinManager(Sample.GetMemory(), GetBlueprint());
		OptionalPinManager.RebuildPropertyList(ShowPinForProperties, Struct);
		OptionalPinManager.CreateVisiblePins(ShowPinForProperties, Struct, EGPD_Input, this);
	}
}

void UK2Node_SetFieldsInStruct::FSetFieldsInStructPinManager::GetRecordDefaults(FProperty* TestProperty, FOptionalPinFromProperty& Record) const
{
	FMakeStructPinManager::GetRecordDefaults(TestProperty, Record);
	// Overrides what Make's rules chose, so a new node starts with no member pins and the user
	// turns on those to be set. A member shown by default would be overwritten with its pin's
	// default without having been asked for.
	Record.bShowPin = false;
}

void UK2Node_SetFieldsInStruct::ValidateNodeDuringCompilation(FCompilerResultsLog& MessageLog) const
{
	// Make's checks run first, so a node without a structure reports both the missing structure
	// and the unconnected pin.
	Super::ValidateNodeDuringCompilation(MessageLog);
	// A node without a structure has no pin to name: the message names it all the same, and its place stays empty.
	const UEdGraphPin* StructRef = FindPin(StructRefPinName);
	if (!StructRef || StructRef->LinkedTo.IsEmpty())
	{
		MessageLog.Error(TEXT("The @@ pin must be connected to the struct that you wish to set."), StructRef);
	}
}

FText UK2Node_SetFieldsInStruct::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Set members in ") + StructOperationDisplayName(StructType.Get()));
}

FText UK2Node_SetFieldsInStruct::GetTooltipText() const
{
	return FText::FromString(TEXT("Set member variables of ") + StructOperationDisplayName(StructType.Get()));
}

void UK2Node_SetFieldsInStruct::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	// No key is passed, so structures with native make or break functions are listed here as well;
	// those functions do not set single members.
	RegisterStructSpawners(ActionRegistrar, nullptr);
}

// Creates outputs only. The structure comes from the variable the node refers to, which is why
// there is no structure pin and the titles use the variable's name.
void UK2Node_StructMemberGet::AllocateDefaultPins()
{
	FStructOperationOptionalPinManager OptionalPinManager;
	OptionalPinManager.RebuildPropertyList(ShowPinForProperties, StructType);
	OptionalPinManager.CreateVisiblePins(ShowPinForProperties, StructType, EGPD_Output, this);
}

FText UK2Node_StructMemberGet::GetTooltipText() const
{
	return FText::FromString(TEXT("Get member variables of ") + GetVarNameString());
}

FText UK2Node_StructMemberGet::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Get members in ") + GetVarNameString());
}

void UK2Node_StructMemberSet::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	// The plain manager is used, so members are not filtered by CanBeSetByMake, and their pins do
	// not take defaults from a sample structure as Make's do.
	FStructOperationOptionalPinManager OptionalPinManager;
	OptionalPinManager.RebuildPropertyList(ShowPinForProperties, StructType);
	OptionalPinManager.CreateVisiblePins(ShowPinForProperties, StructType, EGPD_Input, this);
}

FText UK2Node_StructMemberSet::GetTooltipText() const
{
	return FText::FromString(TEXT("Set member variables of ") + GetVarNameString());
}

FText UK2Node_StructMemberSet::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Set members in ") + GetVarNameString());
}
