#include "Kismet2/StructureEditorUtils.h"

#include "EdGraphSchema_K2.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Engine/UserDefinedStruct.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"

namespace
{
	UUserDefinedStructEditorData* StructureEditorData(UUserDefinedStruct* Struct)
	{
		return Struct ? Cast<UUserDefinedStructEditorData>(Struct->EditorData.Get()) : nullptr;
	}

	FStructVariableDescription* FindStructVariable(UUserDefinedStruct* Struct, const FGuid& VarGuid)
	{
		for (FStructVariableDescription& Description : FStructureEditorUtils::GetVarDesc(Struct))
		{
			if (Description.VarGuid == VarGuid)
			{
				return &Description;
			}
		}
		return nullptr;
	}

	bool IsStructVariableNameTaken(UUserDefinedStruct* Struct, const FString& Name)
	{
		for (const FStructVariableDescription& Description : FStructureEditorUtils::GetVarDesc(Struct))
		{
			if (Description.VarName.ToString().Equals(Name, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		return false;
	}
}

UUserDefinedStruct* FStructureEditorUtils::CreateUserDefinedStruct(UObject* InParent, FName Name, EObjectFlags Flags)
{
	UUserDefinedStruct* Struct = NewObject<UUserDefinedStruct>(InParent, UUserDefinedStruct::StaticClass(), Name, Flags | RF_Transactional);
	Struct->EditorData = NewObject<UUserDefinedStructEditorData>(Struct, UUserDefinedStructEditorData::StaticClass(), NAME_None, RF_Transactional);
	Struct->Guid = FGuid::NewGuid();
	// The editor gives every new structure one member, so that it is never empty.
	AddVariable(Struct, FEdGraphPinType(UEdGraphSchema_K2::PC_Boolean, NAME_None, nullptr, EPinContainerType::None, false, FEdGraphTerminalType()));
	return Struct;
}

bool FStructureEditorUtils::AddVariable(UUserDefinedStruct* Struct, const FEdGraphPinType& VarType)
{
	UUserDefinedStructEditorData* EditorData = StructureEditorData(Struct);
	if (!EditorData || VarType.PinCategory.IsNone() || VarType.PinCategory == UEdGraphSchema_K2::PC_Exec
		|| VarType.PinCategory == UEdGraphSchema_K2::PC_Wildcard)
	{
		return false;
	}
	FString Name;
	for (int32 Suffix = 0;; ++Suffix)
	{
		Name = FString::Printf(TEXT("MemberVar_%d"), Suffix);
		if (!IsStructVariableNameTaken(Struct, Name))
		{
			break;
		}
	}
	Struct->Modify();
	EditorData->Modify();
	FStructVariableDescription Description;
	Description.VarName = FName(*Name);
	Description.FriendlyName = Name;
	Description.VarGuid = FGuid::NewGuid();
	Description.PinType = VarType;
	EditorData->VariablesDescriptions.Add(Description);
	CompileStructure(Struct);
	return true;
}

TArray<FStructVariableDescription>& FStructureEditorUtils::GetVarDesc(UUserDefinedStruct* Struct)
{
	static TArray<FStructVariableDescription> NoDescriptions;
	UUserDefinedStructEditorData* EditorData = StructureEditorData(Struct);
	NoDescriptions.Reset();
	return EditorData ? EditorData->VariablesDescriptions : NoDescriptions;
}

bool FStructureEditorUtils::RenameVariable(UUserDefinedStruct* Struct, FGuid VarGuid, const FString& NewDisplayNameStr)
{
	FStructVariableDescription* Description = FindStructVariable(Struct, VarGuid);
	if (!Description || NewDisplayNameStr.IsEmpty() || !FName::IsValidXName(NewDisplayNameStr, INVALID_OBJECTNAME_CHARACTERS)
		|| (IsStructVariableNameTaken(Struct, NewDisplayNameStr) && !Description->VarName.ToString().Equals(NewDisplayNameStr, ESearchCase::IgnoreCase)))
	{
		return false;
	}
	Struct->Modify();
	Description->VarName = FName(*NewDisplayNameStr);
	Description->FriendlyName = NewDisplayNameStr;
	CompileStructure(Struct);
	return true;
}

bool FStructureEditorUtils::ChangeVariableDefaultValue(UUserDefinedStruct* Struct, FGuid VarGuid, const FString& NewDefaultValue)
{
	FStructVariableDescription* Description = FindStructVariable(Struct, VarGuid);
	if (!Description)
	{
		return false;
	}
	Struct->Modify();
	Description->DefaultValue = NewDefaultValue;
	CompileStructure(Struct);
	return true;
}

void FStructureEditorUtils::CompileStructure(UUserDefinedStruct* Struct)
{
	if (!Struct)
	{
		return;
	}
	Struct->DestroyChildPropertiesAndResetPropertyLinks();
	Struct->DefaultValueTexts.Reset();
	for (const FStructVariableDescription& Description : GetVarDesc(Struct))
	{
		FProperty* Property = UBlueprintGeneratedClass::CreatePropertyForPinType(Struct, Description.VarName, Description.PinType, CPF_Edit | CPF_BlueprintVisible);
		if (!Property)
		{
			continue;
		}
		Struct->AddCppProperty(Property);
		if (!Description.DefaultValue.IsEmpty())
		{
			Struct->DefaultValueTexts.Add(Description.VarName, Description.DefaultValue);
		}
	}
	Struct->Link(true);
}
