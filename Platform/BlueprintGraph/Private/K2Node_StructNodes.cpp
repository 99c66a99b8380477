#include "BlueprintActionDatabaseRegistrar.h"
#include "BlueprintNodeSpawner.h"
#include "EdGraphSchema_K2.h"
#include "K2Node_BreakStruct.h"
#include "K2Node_MakeStruct.h"
#include "K2Node_SetFieldsInStruct.h"
#include "K2Node_StructMemberGet.h"
#include "K2Node_StructMemberSet.h"
#include "UObject/IntrinsicReflection.h"
#include "UObject/UObjectIterator.h"
#include "UObject/UnrealType.h"

using UE::CoreUObject::AddNativeProperty;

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

IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_StructOperation, UK2Node, {
	AddNativeProperty(Class, TEXT("StructType"), &UK2Node_StructOperation::StructType);
	AddNativeProperty(Class, TEXT("ShowPinForProperties"), &UK2Node_StructOperation::ShowPinForProperties, CPF_Edit);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_MakeStruct, UK2Node_StructOperation, {
	AddNativeProperty(Class, TEXT("bMadeAfterOverridePinRemoval"), &UK2Node_MakeStruct::bMadeAfterOverridePinRemoval);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_BreakStruct, UK2Node_StructOperation, {
	AddNativeProperty(Class, TEXT("bMadeAfterOverridePinRemoval"), &UK2Node_BreakStruct::bMadeAfterOverridePinRemoval);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_SetFieldsInStruct, UK2Node_MakeStruct, {})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_StructMemberGet, UK2Node_StructOperation, {
	AddNativeProperty(Class, TEXT("VariableReference"), &UK2Node_StructMemberGet::VariableReference);
})
IMPLEMENT_CORE_INTRINSIC_CLASS(UK2Node_StructMemberSet, UK2Node_StructOperation, {
	AddNativeProperty(Class, TEXT("VariableReference"), &UK2Node_StructMemberSet::VariableReference);
})

namespace
{
	/**
	 * A member's default as the editor writes it on a pin: vectors "X,Y,Z" and rotators "Pitch,Yaw,Roll" with six
	 * decimals, anything else in the property's text form.
	 */
	FString StructMemberPinDefault(const FProperty& Member, const void* Value)
	{
		const FStructProperty* StructMember = CastField<FStructProperty>(&Member);
		if (StructMember && StructMember->Struct == TBaseStructure<FVector>::Get())
		{
			const FVector& Vector = *static_cast<const FVector*>(Value);
			return FString::Printf(TEXT("%f,%f,%f"), Vector.X, Vector.Y, Vector.Z);
		}
		if (StructMember && StructMember->Struct == TBaseStructure<FRotator>::Get())
		{
			const FRotator& Rotator = *static_cast<const FRotator*>(Value);
			return FString::Printf(TEXT("%f,%f,%f"), Rotator.Pitch, Rotator.Yaw, Rotator.Roll);
		}
		FString Text;
		Member.ExportTextItem_Direct(Text, Value, nullptr, nullptr, PPF_None);
		return Text;
	}

	/** A structure's name as titles show it ("Vector", "Hit Result"). */
	FString StructOperationDisplayName(const UScriptStruct* Struct)
	{
		return Struct ? Struct->GetDisplayNameText().ToString() : FString(TEXT("<unknown struct>"));
	}
}

FText UK2Node_StructOperation::GetMenuCategory() const
{
	return FText::FromString(TEXT("Utilities|Struct"));
}

void UK2Node_StructOperation::CreateMemberPins(EEdGraphPinDirection Direction)
{
	const UScriptStruct* Struct = StructType.Get();
	if (!Struct)
	{
		return;
	}
	// The member defaults come from a default-initialised value of the structure.
	TArray<uint8> DefaultValue;
	DefaultValue.SetNumZeroed(FMath::Max(Struct->GetPropertiesSize(), 1));
	Struct->InitializeStruct(DefaultValue.GetData());
	const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
	TArray<FOptionalPinFromProperty> Entries;
	for (TFieldIterator<FProperty> It(Struct); It; ++It)
	{
		FEdGraphPinType PinType;
		if (!It->HasAnyPropertyFlags(CPF_BlueprintVisible) || !Schema->ConvertPropertyToPinType(*It, PinType))
		{
			continue;
		}
		const bool bShowPin = IsMemberPinShown(It->GetFName(), ShowsMemberPinsByDefault() && !It->HasMetaData(TEXT("PinHiddenByDefault")));
		FOptionalPinFromProperty& Entry = Entries.Emplace_GetRef(It->GetFName(), bShowPin, true);
		Entry.PropertyFriendlyName = It->GetDisplayNameText().ToString();
		Entry.PropertyTooltip = It->GetToolTipText();
		Entry.bIsMarkedForAdvancedDisplay = It->HasAnyPropertyFlags(CPF_AdvancedDisplay);
		if (!bShowPin)
		{
			continue;
		}
		UEdGraphPin* Pin = CreatePin(Direction, PinType, It->GetFName());
		Pin->PinFriendlyName = It->GetDisplayNameText();
		Pin->PinToolTip = It->GetMetaData(TEXT("ToolTip"));
		const bool bTakesLiteral = PinType.PinCategory != UEdGraphSchema_K2::PC_Object && PinType.PinCategory != UEdGraphSchema_K2::PC_Class
			&& PinType.PinCategory != UEdGraphSchema_K2::PC_Interface && !PinType.IsContainer();
		if (Direction == EGPD_Input && bTakesLiteral)
		{
			const FString Value = StructMemberPinDefault(**It, It->ContainerPtrToValuePtr<void>(DefaultValue.GetData()));
			Pin->DefaultValue = Value;
			Pin->AutogeneratedDefaultValue = Value;
		}
	}
	Struct->DestroyStruct(DefaultValue.GetData());
	ShowPinForProperties = MoveTemp(Entries);
}

bool UK2Node_StructOperation::IsMemberPinShown(FName MemberName, bool bShownByDefault) const
{
	const FOptionalPinFromProperty* Entry =
		ShowPinForProperties.FindByPredicate([MemberName](const FOptionalPinFromProperty& Candidate) { return Candidate.PropertyName == MemberName; });
	return Entry ? Entry->bShowPin : bShownByDefault;
}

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
		const TWeakObjectPtr<UScriptStruct> WeakStruct(*It);
		ActionRegistrar.AddBlueprintAction(ActionKey, UBlueprintNodeSpawner::Create(ActionKey, nullptr,
			UBlueprintNodeSpawner::FCustomizeNodeDelegate::CreateLambda([WeakStruct](UEdGraphNode* NewNode, bool /*bIsTemplateNode*/)
			{
				static_cast<UK2Node_StructOperation*>(NewNode)->StructType = WeakStruct.Get();
			})));
	}
}

void UK2Node_MakeStruct::AllocateDefaultPins()
{
	if (UScriptStruct* Struct = StructType.Get())
	{
		CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, Struct, Struct->GetFName());
		CreateMemberPins(EGPD_Input);
		// A container member takes what is wired in, no default; a member declared advanced folds away.
		bool bHasAdvancedPins = false;
		for (UEdGraphPin* Pin : Pins)
		{
			const FProperty* Member = Struct->FindPropertyByName(Pin->PinName);
			Pin->bDefaultValueIsIgnored |= Pin->PinType.IsContainer();
			Pin->bAdvancedView |= Pin->Direction == EGPD_Input && Member && Member->HasAnyPropertyFlags(CPF_AdvancedDisplay);
			bHasAdvancedPins |= Pin->bAdvancedView;
		}
		// A structure of many members shows its first two and folds the rest away.
		for (int32 Index = 3; !bHasAdvancedPins && Pins.Num() > 5 && Index < Pins.Num(); ++Index)
		{
			Pins[Index]->bAdvancedView = true;
		}
		if ((bHasAdvancedPins || Pins.Num() > 5) && AdvancedPinDisplay == ENodeAdvancedPins::NoPins)
		{
			AdvancedPinDisplay = ENodeAdvancedPins::Hidden;
		}
	}
}

void UK2Node_MakeStruct::PostPlacedNewNode()
{
	Super::PostPlacedNewNode();
	bMadeAfterOverridePinRemoval = true;
}

FText UK2Node_MakeStruct::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Make ") + StructOperationDisplayName(StructType.Get()));
}

FText UK2Node_MakeStruct::GetTooltipText() const
{
	return FText::FromString(TEXT("Adds a node that create a '") + StructOperationDisplayName(StructType.Get()) + TEXT("' from its members"));
}

void UK2Node_MakeStruct::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	RegisterStructSpawners(ActionRegistrar, TEXT("HasNativeMake"));
}

void UK2Node_BreakStruct::PostPlacedNewNode()
{
	Super::PostPlacedNewNode();
	bMadeAfterOverridePinRemoval = true;
}

void UK2Node_BreakStruct::AllocateDefaultPins()
{
	if (UScriptStruct* Struct = StructType.Get())
	{
		UEdGraphPin* Input = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Struct, Struct, Struct->GetFName());
		Input->PinType.bIsReference = true;
		Input->PinType.bIsConst = true;
		CreateMemberPins(EGPD_Output);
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

void UK2Node_BreakStruct::GetMenuActions(FBlueprintActionDatabaseRegistrar& ActionRegistrar) const
{
	RegisterStructSpawners(ActionRegistrar, TEXT("HasNativeBreak"));
}

const FName UK2Node_SetFieldsInStruct::StructRefPinName(TEXT("StructRef"));
const FName UK2Node_SetFieldsInStruct::StructOutPinName(TEXT("StructOut"));

void UK2Node_SetFieldsInStruct::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	if (UScriptStruct* Struct = StructType.Get())
	{
		UEdGraphPin* Input = CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Struct, Struct, StructRefPinName);
		Input->PinType.bIsReference = true;
		UEdGraphPin* Output = CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Struct, Struct, StructOutPinName);
		Output->PinType.bIsReference = true;
		Output->PinToolTip = TEXT("Reference to the input struct");
		CreateMemberPins(EGPD_Input);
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
	RegisterStructSpawners(ActionRegistrar, nullptr);
}

void UK2Node_StructMemberGet::AllocateDefaultPins()
{
	CreateMemberPins(EGPD_Output);
}

FText UK2Node_StructMemberGet::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Get members in ") + FName::NameToDisplayString(VariableReference.GetMemberName().ToString(), false));
}

FText UK2Node_StructMemberGet::GetTooltipText() const
{
	return FText::FromString(TEXT("Get member variables of ") + StructOperationDisplayName(StructType.Get()));
}

void UK2Node_StructMemberSet::AllocateDefaultPins()
{
	CreatePin(EGPD_Input, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Execute);
	CreatePin(EGPD_Output, UEdGraphSchema_K2::PC_Exec, UEdGraphSchema_K2::PN_Then);
	CreateMemberPins(EGPD_Input);
}

FText UK2Node_StructMemberSet::GetNodeTitle(ENodeTitleType::Type TitleType) const
{
	return FText::FromString(TEXT("Set members in ") + FName::NameToDisplayString(VariableReference.GetMemberName().ToString(), false));
}

FText UK2Node_StructMemberSet::GetTooltipText() const
{
	return FText::FromString(TEXT("Set member variables of ") + StructOperationDisplayName(StructType.Get()));
}
