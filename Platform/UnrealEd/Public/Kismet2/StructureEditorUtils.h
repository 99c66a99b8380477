#pragma once

#include "CoreMinimal.h"
#include "Misc/Guid.h"
#include "StructUtils/UserDefinedStruct.h"

class UScriptStruct;
class UStruct;
struct FEdGraphPinType;
struct FStructVariableDescription;
class UUserDefinedStruct;

/** The structure editor's operations on user-defined structures. */
class FStructureEditorUtils
{
public:
	/** A new structure in InParent with the editor's one default member, a Boolean, compiled. */
	UNREALED_API static UUserDefinedStruct* CreateUserDefinedStruct(UObject* InParent, FName Name, EObjectFlags Flags);
	/** Why a structure may not be the type of a member (of a structure or a Blueprint class); Ok when it may. */
	enum EStructureError
	{
		Ok,
		Recursion,
		FallbackStruct,
		NotCompiled,
		NotBlueprintType,
		NotSupportedType,
		EmptyStructure
	};

	/**
	 * Whether Struct may be a member's type. RecursionParent is the structure that would hold the member: Struct
	 * may be neither it nor hold it through a member of structure type (an array of one included), at any depth.
	 */
	UNREALED_API static EStructureError IsStructureValid(const UScriptStruct* Struct, const UStruct* RecursionParent = nullptr, FString* OutMsg = nullptr);
	/** Whether Struct may have a member of the type: no execution, wildcard or delegate type, no structure that holds Struct. */
	UNREALED_API static bool CanHaveAMemberVariableOfType(const UUserDefinedStruct* Struct, const FEdGraphPinType& VarType, FString* OutMsg = nullptr);
	/** Appends a member of the type, named "MemberVar_<N>", and compiles; false (with a warning) for a type no member may have. */
	UNREALED_API static bool AddVariable(UUserDefinedStruct* Struct, const FEdGraphPinType& VarType);
	/** The member descriptions in order (empty for a structure without editor data). */
	UNREALED_API static TArray<FStructVariableDescription>& GetVarDesc(UUserDefinedStruct* Struct);
	/** Gives the member a new shown and property name; false when another member has it or the member is unknown. */
	UNREALED_API static bool RenameVariable(UUserDefinedStruct* Struct, FGuid VarGuid, const FString& NewDisplayNameStr);
	/** Sets the member's default value text; false for an unknown member. */
	UNREALED_API static bool ChangeVariableDefaultValue(UUserDefinedStruct* Struct, FGuid VarGuid, const FString& NewDefaultValue);
	/**
	 * Rebuilds the structure's properties and defaults from the member descriptions; a member of a type it may not
	 * have (one holding the structure itself) gets no property, with an error in the log.
	 */
	UNREALED_API static void CompileStructure(UUserDefinedStruct* Struct);
};
