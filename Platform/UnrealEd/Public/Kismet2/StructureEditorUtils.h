#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "StructUtils/UserDefinedStruct.h"

struct FEdGraphPinType;
struct FStructVariableDescription;
class UUserDefinedStruct;

/** The structure editor's operations on user-defined structures. */
class UNREALED_API FStructureEditorUtils
{
public:
	/** A new structure in InParent with the editor's one default member, a Boolean, compiled. */
	static UUserDefinedStruct* CreateUserDefinedStruct(UObject* InParent, FName Name, EObjectFlags Flags);
	/** Appends a member of the type, named "MemberVar_<N>", and compiles; false for a type no member may have. */
	static bool AddVariable(UUserDefinedStruct* Struct, const FEdGraphPinType& VarType);
	/** The member descriptions in order (empty for a structure without editor data). */
	static TArray<FStructVariableDescription>& GetVarDesc(UUserDefinedStruct* Struct);
	/** Gives the member a new shown and property name; false when another member has it or the member is unknown. */
	static bool RenameVariable(UUserDefinedStruct* Struct, FGuid VarGuid, const FString& NewDisplayNameStr);
	/** Sets the member's default value text; false for an unknown member. */
	static bool ChangeVariableDefaultValue(UUserDefinedStruct* Struct, FGuid VarGuid, const FString& NewDefaultValue);
	/** Rebuilds the structure's properties and defaults from the member descriptions. */
	static void CompileStructure(UUserDefinedStruct* Struct);
};
