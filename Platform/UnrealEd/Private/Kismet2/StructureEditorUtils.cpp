#include "Kismet2/StructureEditorUtils.h"

#include "EdGraphSchema_K2.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "Engine/UserDefinedStruct.h"
#include "Templates/Casts.h"
#include "UObject/IntrinsicReflection.h"
#include "UserDefinedStructure/UserDefinedStructEditorData.h"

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
		// Names compare without regard to case, as name objects do; a name never made is no member's.
		const FName Wanted(*Name, FNAME_Find);
		if (Wanted.IsNone())
		{
			return false;
		}
		for (const FStructVariableDescription& Description : FStructureEditorUtils::GetVarDesc(Struct))
		{
			if (Description.VarName == Wanted)
			{
				return true;
			}
		}
		return false;
	}

	FProperty* CreateMemberProperty(UUserDefinedStruct* Struct, const FStructVariableDescription& Description)
	{
		return UBlueprintGeneratedClass::CreatePropertyForPinType(Struct, Description.VarName, Description.PinType, CPF_Edit | CPF_BlueprintVisible);
	}

	/**
	 * The structure as CompileStructure makes it after one member was added at the end or after the last member was
	 * renamed, made without rebuilding the other members: a structure built member by member would otherwise rebuild
	 * (and keep the retired copies of) every member each time. False when the change is not of that kind.
	 */
	bool UpdateLastMember(UUserDefinedStruct* Struct, bool bAdded)
	{
		const TArray<FStructVariableDescription>& Descriptions = FStructureEditorUtils::GetVarDesc(Struct);
		TArray<FProperty*> Members;
		for (FField* Field = Struct->ChildProperties; Field; Field = Field->Next)
		{
			Members.Add(static_cast<FProperty*>(Field));
		}
		const int32 Kept = Descriptions.Num() - 1;
		if (Descriptions.IsEmpty() || Members.Num() != Kept + (bAdded ? 0 : 1))
		{
			return false;
		}
		for (int32 Index = 0; Index < Kept; ++Index)
		{
			if (Members[Index]->GetFName() != Descriptions[Index].VarName)
			{
				return false;
			}
		}
		FProperty* Made = CreateMemberProperty(Struct, Descriptions.Last());
		if (!Made)
		{
			return false;
		}
		if (!bAdded)
		{
			// Only the last member goes to the retired ones; the others are linked again in their order.
			FProperty* Replaced = Members.Pop();
			Struct->ChildProperties = Replaced;
			Struct->DestroyChildPropertiesAndResetPropertyLinks();
			for (FProperty* Member : Members)
			{
				Struct->AddCppProperty(Member);
			}
			Struct->DefaultValueTexts.Remove(Replaced->GetFName());
		}
		Struct->AddCppProperty(Made);
		if (!Descriptions.Last().DefaultValue.IsEmpty())
		{
			Struct->DefaultValueTexts.Add(Descriptions.Last().VarName, Descriptions.Last().DefaultValue);
		}
		Struct->Link(true);
		return true;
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
	if (!UpdateLastMember(Struct, true))
	{
		CompileStructure(Struct);
	}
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
	if (Description != &GetVarDesc(Struct).Last() || !UpdateLastMember(Struct, false))
	{
		CompileStructure(Struct);
	}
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
	// The members stay as they are; only the default the structure gives this one changes.
	if (NewDefaultValue.IsEmpty())
	{
		Struct->DefaultValueTexts.Remove(Description->VarName);
	}
	else if (Struct->FindPropertyByName(Description->VarName))
	{
		Struct->DefaultValueTexts.Add(Description->VarName, NewDefaultValue);
	}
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
