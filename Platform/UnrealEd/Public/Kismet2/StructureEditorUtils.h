#pragma once

#include "CoreMinimal.h"
#include "EdGraph/EdGraphPin.h"
#include "UserDefinedStructure/UserDefinedStructEditorData.h"

class UUserDefinedStruct;

/** The structure editor's operations on user-defined structures. */
class FStructureEditorUtils
{
public:
	/** A new structure in InParent with the editor's one default member, a Boolean, compiled. */
	UNREALED_API static UUserDefinedStruct* CreateUserDefinedStruct(UObject* InParent, FName Name, EObjectFlags Flags);
	/** Appends a member of the type, named "MemberVar_<N>", and compiles; false for a type no member may have. */
	UNREALED_API static bool AddVariable(UUserDefinedStruct* Struct, const FEdGraphPinType& VarType);
	/** The member descriptions in order (empty for a structure without editor data). */
	UNREALED_API static TArray<FStructVariableDescription>& GetVarDesc(UUserDefinedStruct* Struct);
	/** Gives the member a new shown and property name; false when another member has it or the member is unknown. */
	UNREALED_API static bool RenameVariable(UUserDefinedStruct* Struct, FGuid VarGuid, const FString& NewDisplayNameStr);
	/** Sets the member's default value text; false for an unknown member. */
	UNREALED_API static bool ChangeVariableDefaultValue(UUserDefinedStruct* Struct, FGuid VarGuid, const FString& NewDefaultValue);
	/** Rebuilds the structure's properties and defaults from the member descriptions. */
	UNREALED_API static void CompileStructure(UUserDefinedStruct* Struct);
};
