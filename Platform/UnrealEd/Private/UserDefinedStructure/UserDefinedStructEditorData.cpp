/*
 * Exposes a user-defined struct's variable descriptions to reflection and recompiles the struct
 * after they are loaded or changed by undo. Both paths find the struct as this object's outer.
 */
#include "UserDefinedStructure/UserDefinedStructEditorData.h"

#include "Engine/UserDefinedStruct.h"
#include "Kismet2/StructureEditorUtils.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

using UE::CoreUObject::AddNativeProperty;

IMPLEMENT_INTRINSIC_STRUCT(FStructVariableDescription, TEXT("/Script/UnrealEd"), {
	AddNativeProperty(Struct, TEXT("VarName"), &FStructVariableDescription::VarName);
	AddNativeProperty(Struct, TEXT("VarGuid"), &FStructVariableDescription::VarGuid);
	AddNativeProperty(Struct, TEXT("FriendlyName"), &FStructVariableDescription::FriendlyName);
	AddNativeProperty(Struct, TEXT("DefaultValue"), &FStructVariableDescription::DefaultValue);
	AddNativeProperty(Struct, TEXT("PinType"), &FStructVariableDescription::PinType);
})

IMPLEMENT_CORE_INTRINSIC_CLASS(UUserDefinedStructEditorData, UObject, {
	AddNativeProperty(Class, TEXT("VariablesDescriptions"), &UUserDefinedStructEditorData::VariablesDescriptions);
})

void UUserDefinedStructEditorData::PostLoad()
{
	UObject::PostLoad();
	// Runs after the base PostLoad. The cast gives null when the outer is not a user-defined
	// struct, and CompileStructure then receives that null.
	FStructureEditorUtils::CompileStructure(Cast<UUserDefinedStruct>(GetOuter()));
}

void UUserDefinedStructEditorData::PostEditUndo()
{
	UObject::PostEditUndo();
	// Undo can change the descriptions without going through an edit function, so the struct is
	// compiled again to match them.
	FStructureEditorUtils::CompileStructure(Cast<UUserDefinedStruct>(GetOuter()));
}
