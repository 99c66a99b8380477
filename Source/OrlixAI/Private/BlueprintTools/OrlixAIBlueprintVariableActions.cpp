// manage_blueprint's variable operations: add, remove and reconfigure member variables and their replication.

#include "BlueprintTools/OrlixAIManageBlueprintActions.h"

#include "BlueprintTools/OrlixAIBlueprintBatch.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/Kismet2NameValidators.h"
#include "Misc/PackageName.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAIFiniteNumbers.h"
#include "OrlixAIUtils.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Templates/Casts.h"
#include "UObject/CoreNetTypes.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"

namespace OrlixAIBlueprintVariables
{
	/** A boolean written as text: "true" or "1", case ignored; anything else is false. */
	static bool ParseStringBool(const FString& Value)
	{
		return Value.Equals(TEXT("true"), ESearchCase::IgnoreCase) || Value == TEXT("1");
	}

	static void SetVariableFlag(UBlueprint* Blueprint, FName VarName, uint64 Flag, bool bSet)
	{
		if (uint64* Flags = FBlueprintEditorUtils::GetBlueprintVariablePropertyFlags(Blueprint, VarName))
		{
			*Flags = bSet ? (*Flags | Flag) : (*Flags & ~Flag);
		}
	}

	static UEdGraph* FindFunctionGraph(const UBlueprint* Blueprint, const FString& Name)
	{
		for (UEdGraph* Graph : Blueprint->FunctionGraphs)
		{
			if (Graph && Graph->GetName().Equals(Name, ESearchCase::IgnoreCase))
			{
				return Graph;
			}
		}
		return nullptr;
	}

	/** Makes sure the variable has a RepNotify function, creating the function graph when missing; the name used. */
	static FString EnsureRepNotifyFunction(UBlueprint* Blueprint, const FString& VarName, const FString& FunctionName)
	{
		const FString Name = FunctionName.IsEmpty() ? FString::Printf(TEXT("OnRep_%s"), *VarName) : FunctionName;
		if (!FindFunctionGraph(Blueprint, Name))
		{
			// A name the validator refuses never becomes a graph; the variable then has no notify function.
			UEdGraph* Graph = FKismetNameValidator(Blueprint).IsValid(Name) == EValidatorResult::Ok
				? FBlueprintEditorUtils::CreateNewGraph(Blueprint, FName(*Name), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass())
				: nullptr;
			if (!Graph)
			{
				return Name;
			}
			FBlueprintEditorUtils::AddFunctionGraph<UClass>(Blueprint, Graph, true, nullptr);
		}
		FBlueprintEditorUtils::SetBlueprintVariableRepNotifyFunc(Blueprint, FName(*VarName), FName(*Name));
		return Name;
	}

	/**
	 * Adds the variable as the engine's AddMemberVariable describes it (the validator's name check, editable and
	 * visible to Blueprints, the default category) but leaves rebuilding the classes, and marking the Blueprint
	 * modified, to the batch: AddMemberVariable rebuilds them for every variable, and in the engine marking the
	 * Blueprint modified visits every node of its graphs, so a batch of thousands would do each thousands of times.
	 * The display name is given once the classes are rebuilt. The name has passed the validator.
	 */
	/** The words a boolean variable's default may be: those the engine's boolean text import reads (case ignored). */
	static const TCHAR* const BooleanDefaultWords[] = {TEXT("true"), TEXT("false"), TEXT("yes"), TEXT("no"), TEXT("1"), TEXT("0")};

	/**
	 * Why a whole number's text does not fit the range [Min, Max] of its variable; empty when it does, or when the
	 * text is no whole number (the schema's check answers for that). Read in full, so nothing saturates or wraps.
	 */
	static FString WholeNumberRangeProblem(const FString& Text, const int64 Min, const uint64 Max)
	{
		FString Digits = Text.TrimStartAndEnd();
		const bool bNegative = Digits.StartsWith(TEXT("-"));
		if (bNegative || Digits.StartsWith(TEXT("+")))
		{
			Digits.RightChopInline(1);
		}
		const bool bHex = Digits.StartsWith(TEXT("0x"), ESearchCase::IgnoreCase);
		const uint64 Base = bHex ? 16 : 10;
		// The limit on the magnitude: |Min| for a negative number, Max otherwise.
		const uint64 Limit = bNegative ? static_cast<uint64>(-(Min + 1)) + 1 : Max;
		uint64 Magnitude = 0;
		for (const TCHAR Char : bHex ? Digits.RightChop(2) : Digits)
		{
			if (!FChar::IsHexDigit(Char) || (!bHex && !FChar::IsDigit(Char)))
			{
				return FString();
			}
			const uint64 Digit = FChar::IsDigit(Char) ? Char - TEXT('0') : (Char | 0x20) - TEXT('a') + 10;
			if (Magnitude > (Limit - Digit) / Base)
			{
				return FString::Printf(TEXT("the variable holds whole numbers from %lld to %llu"), Min, Max);
			}
			Magnitude = Magnitude * Base + Digit;
		}
		return FString();
	}

	/** The enumerator a default names, by its name ("NewEnumerator1") or its display name ("Second"); INDEX_NONE when none. */
	static int32 FindEnumeratorOfDefault(const UEnum& Enum, const FString& Text)
	{
		const int32 ByName = Enum.GetIndexByName(FName(*Text));
		if (ByName != INDEX_NONE)
		{
			return ByName;
		}
		// The last entry is the generated _MAX, which no default names.
		for (int32 Index = 0; Index < Enum.NumEnums() - 1; ++Index)
		{
			if (Enum.GetDisplayNameTextByIndex(Index).ToString().Equals(Text, ESearchCase::IgnoreCase))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}

	/**
	 * "NewEnumerator0 (First), NewEnumerator1 (Second)": every enumerator a default may name, with its display name
	 * where that differs. A hidden one (a spare trace channel) is listed by name alone: the editor shows it nowhere.
	 */
	static FString ListEnumerators(const UEnum& Enum)
	{
		TArray<FString> Entries;
		for (int32 Index = 0; Index < Enum.NumEnums() - 1; ++Index)
		{
			const FString Name = Enum.GetNameStringByIndex(Index);
			const FString DisplayName = Enum.GetDisplayNameTextByIndex(Index).ToString();
			const bool bShowsName = Enum.HasMetaData(TEXT("Hidden"), Index) || DisplayName.Equals(Name, ESearchCase::CaseSensitive);
			Entries.Add(bShowsName ? Name : FString::Printf(TEXT("%s (%s)"), *Name, *DisplayName));
		}
		return FString::Join(Entries, TEXT(", "));
	}

	/**
	 * Why a scalar default would not read back as itself: a whole number outside its variable's range, a boolean
	 * that is none of the words the import reads. The compiler's import refuses such text and leaves the variable at
	 * its zero value; the structure editor refuses a member default it cannot read into a scratch value the same way.
	 */
	static FString ScalarDefaultProblem(const FEdGraphPinType& Type, const FString& DefaultValue)
	{
		const FName Category = Type.PinCategory;
		if (Category == UEdGraphSchema_K2::PC_Int)
		{
			return WholeNumberRangeProblem(DefaultValue, MIN_int32, MAX_int32);
		}
		if (Category == UEdGraphSchema_K2::PC_Int64)
		{
			return WholeNumberRangeProblem(DefaultValue, MIN_int64, MAX_int64);
		}
		if (Category == UEdGraphSchema_K2::PC_Boolean)
		{
			const FString Word = DefaultValue.TrimStartAndEnd();
			for (const TCHAR* Allowed : BooleanDefaultWords)
			{
				if (Word.Equals(Allowed, ESearchCase::IgnoreCase))
				{
					return FString();
				}
			}
			return TEXT("a boolean default is true or false (also yes/no, 1/0)");
		}
		return FString();
	}

	/**
	 * Why an object reference's default would not read back: the import reads "None" or an object's path (also in
	 * its "Class'Path'" form). A soft reference takes any such path; a hard one the path of an object of the
	 * variable's class, loaded when it is not.
	 */
	static FString ObjectDefaultProblem(const FEdGraphPinType& Type, const FString& DefaultValue)
	{
		const FName Category = Type.PinCategory;
		const bool bSoft = Category == UEdGraphSchema_K2::PC_SoftObject || Category == UEdGraphSchema_K2::PC_SoftClass;
		if ((!bSoft && Category != UEdGraphSchema_K2::PC_Object && Category != UEdGraphSchema_K2::PC_Interface && Category != UEdGraphSchema_K2::PC_Class)
			|| DefaultValue.Equals(TEXT("None"), ESearchCase::IgnoreCase))
		{
			return FString();
		}
		const FString Path = FPackageName::ExportTextPathToObjectPath(DefaultValue.TrimStartAndEnd());
		if (bSoft)
		{
			return FSoftObjectPath(Path).IsNull() ? FString::Printf(TEXT("'%s' is no object path; give one (/Game/Folder/Asset.Asset) or None"), *Path) : FString();
		}
		const UObject* Object = FPackageName::IsValidObjectPath(Path) ? StaticLoadObject(UObject::StaticClass(), nullptr, *Path, nullptr, LOAD_NoWarn | LOAD_Quiet) : nullptr;
		if (!Object)
		{
			return FString::Printf(TEXT("no object is at '%s'; give the path of an existing object (/Game/Folder/Asset.Asset) or None"), *Path);
		}
		const UClass* Required = Cast<UClass>(Type.PinSubCategoryObject.Get());
		const UClass* AsClass = Cast<UClass>(Object);
		const bool bFits = Category == UEdGraphSchema_K2::PC_Class ? AsClass && (!Required || AsClass->IsChildOf(Required))
			: !Required || Object->IsA(Required) || Object->GetClass()->ImplementsInterface(Required);
		if (!bFits)
		{
			return FString::Printf(TEXT("'%s' is not a %s%s"), *Object->GetPathName(), Category == UEdGraphSchema_K2::PC_Class ? TEXT("class derived from ") : TEXT(""),
				Required ? *Required->GetName() : TEXT("class"));
		}
		return FString();
	}

	/**
	 * Splits a container's text, "(A,B,...)" as the engine writes and reads it, into its elements at the top level:
	 * quoted text and parenthesised values stay whole, and the list may end with a comma before ")". False when the
	 * text is not of that form or an element is empty.
	 */
	static bool SplitDelimitedList(const FString& Text, TArray<FString>& OutElements)
	{
		const FString List = Text.TrimStartAndEnd();
		if (List.Len() < 2 || List[0] != TEXT('(') || List[List.Len() - 1] != TEXT(')'))
		{
			return false;
		}
		int32 Depth = 0;
		bool bQuoted = false;
		FString Element;
		for (int32 Index = 1; Index < List.Len() - 1; ++Index)
		{
			const TCHAR Char = List[Index];
			if (!bQuoted && Depth == 0 && Char == TEXT(','))
			{
				OutElements.Add(Element.TrimStartAndEnd());
				Element.Reset();
				continue;
			}
			Element.AppendChar(Char);
			if (bQuoted && Char == TEXT('\\') && Index + 1 < List.Len() - 1)
			{
				Element.AppendChar(List[++Index]);
			}
			else if (Char == TEXT('"'))
			{
				bQuoted = !bQuoted;
			}
			else if (!bQuoted && (Char == TEXT('(') || Char == TEXT(')')))
			{
				Depth += Char == TEXT('(') ? 1 : -1;
				if (Depth < 0)
				{
					return false;
				}
			}
		}
		Element.TrimStartAndEndInline();
		if (!Element.IsEmpty())
		{
			OutElements.Add(Element);
		}
		return !bQuoted && Depth == 0 && !OutElements.ContainsByPredicate([](const FString& Each) { return Each.IsEmpty(); });
	}

	/** Whether a text element of a list is read whole: quoted, or one token of the characters the import reads unquoted. */
	static bool IsWholeTextElement(const FString& Element)
	{
		if (Element.StartsWith(TEXT("\"")))
		{
			return Element.Len() > 1 && Element.EndsWith(TEXT("\""));
		}
		for (const TCHAR Char : Element)
		{
			if (!FChar::IsAlnum(Char) && !FCString::Strchr(TEXT("_-+./:"), Char))
			{
				return false;
			}
		}
		return true;
	}

	static FString CheckVariableDefault(const FName Name, const FEdGraphPinType& Type, FString& DefaultValue);

	/** Why Element cannot be one element (a key, a value) of Type, a type without container; it may be normalised as a whole default is. */
	static FString ElementDefaultProblem(const FName Name, const FEdGraphPinType& Type, FString& Element)
	{
		const FName Category = Type.PinCategory;
		if (Category == UEdGraphSchema_K2::PC_String || Category == UEdGraphSchema_K2::PC_Name || Category == UEdGraphSchema_K2::PC_Text)
		{
			return IsWholeTextElement(Element) ? FString() : FString::Printf(TEXT("the element %s needs quotes (\"...\")"), *Element);
		}
		if (Category == UEdGraphSchema_K2::PC_Struct)
		{
			return Element.StartsWith(TEXT("(")) ? FString() : FString::Printf(TEXT("the element %s is no structure value (Member=Value,...)"), *Element);
		}
		return CheckVariableDefault(Name, Type, Element);
	}

	/**
	 * Why a container's default would not read back; on success DefaultValue holds its elements as they are read
	 * (an enumerator given by its display name becomes its name). The text is the container's: "(A,B)" for an array
	 * or a set, "((Key,Value),...)" for a map, each element checked as a default of its own type.
	 */
	static FString ContainerDefaultProblem(const FName Name, const FEdGraphPinType& Type, FString& DefaultValue)
	{
		static const TCHAR* const Forms = TEXT("a container's default is written (A,B,...), a map's ((Key,Value),...)");
		TArray<FString> Elements;
		if (!SplitDelimitedList(DefaultValue, Elements))
		{
			return Forms;
		}
		FEdGraphPinType ElementType = Type;
		ElementType.ContainerType = EPinContainerType::None;
		FEdGraphPinType ValueType(Type.PinValueType.TerminalCategory, Type.PinValueType.TerminalSubCategory, Type.PinValueType.TerminalSubCategoryObject.Get(),
			EPinContainerType::None, false, FEdGraphTerminalType());
		for (FString& Element : Elements)
		{
			if (!Type.IsMap())
			{
				if (const FString Problem = ElementDefaultProblem(Name, ElementType, Element); !Problem.IsEmpty())
				{
					return Problem;
				}
				continue;
			}
			TArray<FString> Pair;
			if (!SplitDelimitedList(Element, Pair) || Pair.Num() != 2)
			{
				return Forms;
			}
			for (int32 Index = 0; Index < 2; ++Index)
			{
				if (const FString Problem = ElementDefaultProblem(Name, Index == 0 ? ElementType : ValueType, Pair[Index]); !Problem.IsEmpty())
				{
					return Problem;
				}
			}
			Element = TEXT("(") + FString::Join(Pair, TEXT(",")) + TEXT(")");
		}
		DefaultValue = TEXT("(") + FString::Join(Elements, TEXT(",")) + TEXT(")");
		return FString();
	}

	/**
	 * Why DefaultValue cannot be the default of a variable of Type; empty when it can. The compiler reads a
	 * variable's default text into the class defaults on every compile and load, and a text it cannot read leaves
	 * the variable at its type's zero value with a warning each time. The check is the one the structure editor
	 * gives a member's default: the schema's value check, except for text and object-like types, whose defaults
	 * it cannot judge, then whether the value reads back as itself; and a number must stay finite in the variable's
	 * precision, as every number a tool stores. A hard object reference names an object of its class, and a
	 * container's default is the container's list of such elements. An enumeration's default may be given by an
	 * enumerator's display name; DefaultValue then becomes the enumerator's name, which is what the compiler reads.
	 */
	static FString CheckVariableDefault(const FName Name, const FEdGraphPinType& Type, FString& DefaultValue)
	{
		const FName Category = Type.PinCategory;
		if (DefaultValue.IsEmpty())
		{
			return FString();
		}
		if (Type.IsContainer())
		{
			return ContainerDefaultProblem(Name, Type, DefaultValue);
		}
		if (const UEnum* Enum = Category == UEdGraphSchema_K2::PC_Byte ? Cast<UEnum>(Type.PinSubCategoryObject.Get()) : nullptr)
		{
			const int32 Index = FindEnumeratorOfDefault(*Enum, DefaultValue);
			if (Index != INDEX_NONE)
			{
				DefaultValue = Enum->GetNameStringByIndex(Index);
			}
			else if (FString Problem; !GetDefault<UEdGraphSchema_K2>()->DefaultValueSimpleValidation(Type, Name, DefaultValue, nullptr, FText::GetEmpty(), &Problem))
			{
				return FString::Printf(TEXT("%s; valid: %s"), *Problem, *ListEnumerators(*Enum));
			}
		}
		const bool bUnjudged = Category == UEdGraphSchema_K2::PC_Text || Category == UEdGraphSchema_K2::PC_Object || Category == UEdGraphSchema_K2::PC_Interface
			|| Category == UEdGraphSchema_K2::PC_Class || Category == UEdGraphSchema_K2::PC_SoftClass || Category == UEdGraphSchema_K2::PC_SoftObject;
		FString Problem;
		if (!bUnjudged && !GetDefault<UEdGraphSchema_K2>()->DefaultValueSimpleValidation(Type, Name, DefaultValue, nullptr, FText::GetEmpty(), &Problem))
		{
			return Problem.IsEmpty() ? FString(TEXT("the type cannot hold it")) : Problem;
		}
		if (bUnjudged)
		{
			return ObjectDefaultProblem(Type, DefaultValue);
		}
		if (Category == UEdGraphSchema_K2::PC_Real)
		{
			const double Number = FCString::Atod(*DefaultValue);
			const bool bStorable = Type.PinSubCategory == UEdGraphSchema_K2::PC_Float ? OrlixAIFiniteNumbers::FitsFloat(Number) : FMath::IsFinite(Number);
			return bStorable ? FString() : OrlixAIFiniteNumbers::NonFiniteMessage(TEXT("default_value"));
		}
		return ScalarDefaultProblem(Type, DefaultValue);
	}

	/** Replication "Replicated" or "RepNotify" (case ignored) on a variable whose flags were cleared before. */
	static void ApplyReplication(UBlueprint* Blueprint, const FString& VarName, const FString& Replication, const FString& RepNotifyFunc)
	{
		const bool bRepNotify = Replication.Equals(TEXT("RepNotify"), ESearchCase::IgnoreCase);
		if (!bRepNotify && !Replication.Equals(TEXT("Replicated"), ESearchCase::IgnoreCase))
		{
			return;
		}
		SetVariableFlag(Blueprint, FName(*VarName), CPF_Net, true);
		if (bRepNotify)
		{
			SetVariableFlag(Blueprint, FName(*VarName), CPF_RepNotify, true);
			EnsureRepNotifyFunction(Blueprint, VarName, RepNotifyFunc);
		}
	}

	/** The flag a string-boolean property of set_variable_property sets and clears; 0 for the others. */
	static uint64 FlagOfBooleanProperty(const FString& Property)
	{
		static const TPair<const TCHAR*, uint64> Flags[] = {
			{TEXT("expose_on_spawn"), CPF_ExposeOnSpawn},
			{TEXT("save_game"), CPF_SaveGame},
			{TEXT("blueprint_read_only"), CPF_BlueprintReadOnly},
			{TEXT("transient"), CPF_Transient},
			{TEXT("config"), CPF_Config},
		};
		for (const TPair<const TCHAR*, uint64>& Entry : Flags)
		{
			if (Property.Equals(Entry.Key, ESearchCase::IgnoreCase))
			{
				return Entry.Value;
			}
		}
		return 0;
	}

	static const TCHAR* const VariableProperties[] = {TEXT("category"), TEXT("replication"), TEXT("replication_condition"), TEXT("expose_on_spawn"),
		TEXT("save_game"), TEXT("blueprint_read_only"), TEXT("instance_editable"), TEXT("transient"), TEXT("config"), TEXT("container_type")};

	static bool IsVariableProperty(const FString& Property)
	{
		for (const TCHAR* Known : VariableProperties)
		{
			if (Property.Equals(Known, ESearchCase::IgnoreCase))
			{
				return true;
			}
		}
		return false;
	}

	static FString JoinVariableProperties()
	{
		TArray<FString> Names;
		for (const TCHAR* Known : VariableProperties)
		{
			Names.Add(Known);
		}
		return FString::Join(Names, TEXT(", "));
	}

	/** The container kind a container_type value names; false for a value that names none of none/array/set. */
	static bool ParseContainerType(const FString& Value, EPinContainerType& OutContainer)
	{
		const FString Lower = Value.ToLower();
		if (Lower == TEXT("array"))
		{
			OutContainer = EPinContainerType::Array;
		}
		else if (Lower == TEXT("set"))
		{
			OutContainer = EPinContainerType::Set;
		}
		else if (Lower.IsEmpty() || Lower == TEXT("none"))
		{
			OutContainer = EPinContainerType::None;
		}
		else
		{
			return false;
		}
		return true;
	}
}

namespace OrlixAIManageBlueprintActions
{
	using namespace OrlixAIBlueprintBatch;
	using namespace OrlixAIBlueprintVariables;

	void AddVariableDescription(UBlueprint* Blueprint, const FName Name, const FEdGraphPinType& Type, const FString& DefaultValue)
	{
		Blueprint->Modify();
		FBPVariableDescription& Variable = Blueprint->NewVariables.AddDefaulted_GetRef();
		Variable.VarName = Name;
		Variable.VarGuid = FGuid::NewGuid();
		Variable.VarType = Type;
		Variable.PropertyFlags |= CPF_Edit | CPF_BlueprintVisible | CPF_DisableEditOnInstance;
		Variable.Category = UEdGraphSchema_K2::VR_DefaultCategory;
		Variable.DefaultValue = DefaultValue;
	}

	bool AddVariable(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Name = ReadString(Operation, TEXT("name"));
		const FString TypeText = ReadString(Operation, TEXT("type"));
		if (Name.IsEmpty())
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'name' field is required for add_variable"));
		}
		if (FailOnRefusedMemberName(Result, Blueprint, Name, TEXT("variable name"), TEXT("VARIABLE_ALREADY_EXISTS")))
		{
			return true;
		}
		FString TypeError;
		const FEdGraphPinType PinType = OrlixAIUtils::ParsePinTypeString(TypeText, &TypeError);
		if (!TypeError.IsEmpty())
		{
			return Fail(Result, TEXT("INVALID_TYPE"), FString::Printf(TEXT("Failed to parse type '%s': %s"), *TypeText, *TypeError));
		}
		const FString GivenDefault = ReadString(Operation, TEXT("default_value"));
		FString DefaultValue = GivenDefault;
		const FString DefaultProblem = CheckVariableDefault(FName(*Name), PinType, DefaultValue);
		if (!DefaultProblem.IsEmpty())
		{
			return Fail(Result, TEXT("INVALID_VALUE"), FString::Printf(TEXT("Default value '%s' does not fit type '%s': %s"), *GivenDefault, *TypeText, *DefaultProblem));
		}
		AddVariableDescription(Blueprint, FName(*Name), PinType, DefaultValue);
		NoteMemberAdded(Blueprint, FName(*Name));
		FString Category;
		if (Operation.TryGetStringField(TEXT("category"), Category))
		{
			FBlueprintEditorUtils::SetBlueprintVariableCategory(Blueprint, FName(*Name), nullptr, FText::FromString(Category), true);
		}
		ApplyReplication(Blueprint, Name, ReadString(Operation, TEXT("replication")), ReadString(Operation, TEXT("rep_notify_func")));
		const TPair<const TCHAR*, uint64> Switches[] = {
			{TEXT("expose_on_spawn"), CPF_ExposeOnSpawn}, {TEXT("save_game"), CPF_SaveGame}, {TEXT("blueprint_read_only"), CPF_BlueprintReadOnly}};
		for (const TPair<const TCHAR*, uint64>& Switch : Switches)
		{
			if (ReadBool(Operation, Switch.Key))
			{
				SetVariableFlag(Blueprint, FName(*Name), Switch.Value, true);
			}
		}
		Succeed(Result);
		Result.SetStringField(TEXT("variable"), Name);
		return false;
	}

	void RebuildClassesForAddedMembers(UBlueprint* Blueprint)
	{
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
		// A new variable is shown by its property's display name ("bIsOpen" as "Is Open").
		TMap<FName, const FProperty*> Properties;
		for (TFieldIterator<FProperty> It(Blueprint->SkeletonGeneratedClass, EFieldIteratorFlags::ExcludeSuper); It; ++It)
		{
			Properties.Add(It->GetFName(), *It);
		}
		for (FBPVariableDescription& Variable : Blueprint->NewVariables)
		{
			const FProperty* const* Property = Variable.FriendlyName.IsEmpty() ? Properties.Find(Variable.VarName) : nullptr;
			if (Property)
			{
				Variable.FriendlyName = (*Property)->GetDisplayNameText().ToString();
			}
		}
	}

	bool RemoveVariable(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Name = ReadString(Operation, TEXT("name"));
		if (Name.IsEmpty())
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'name' field is required for remove_variable"));
		}
		if (FBlueprintEditorUtils::FindNewVariableIndex(Blueprint, FName(*Name)) == INDEX_NONE)
		{
			return Fail(Result, OrlixAIErrorCodes::VariableNotFound, FString::Printf(TEXT("Variable not found: %s"), *Name),
				{TEXT("Only a variable this Blueprint declares itself can be removed; read them with blueprint_overview")});
		}
		// The engine's removal takes the variable's Get and Set nodes with it.
		FBlueprintEditorUtils::RemoveMemberVariable(Blueprint, FName(*Name));
		Succeed(Result);
		Result.SetStringField(TEXT("variable"), Name);
		return false;
	}

	bool SetVariableProperty(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Name = ReadString(Operation, TEXT("name"));
		const FString Property = ReadString(Operation, TEXT("property"));
		const FString Value = ReadString(Operation, TEXT("value"));
		if (Name.IsEmpty() || Property.IsEmpty())
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'name' and 'property' fields are required for set_variable_property"));
		}
		if (!IsVariableProperty(Property))
		{
			return Fail(Result, TEXT("UNKNOWN_PROPERTY"), FString::Printf(TEXT("Unknown variable property: %s"), *Property),
				{TEXT("Valid properties: ") + JoinVariableProperties()});
		}

		int64 Condition = COND_None;
		if (Property.Equals(TEXT("replication_condition"), ESearchCase::IgnoreCase))
		{
			Condition = StaticEnum<ELifetimeCondition>()->GetValueByNameString(Value);
			if (Condition == INDEX_NONE)
			{
				return Fail(Result, TEXT("INVALID_VALUE"), FString::Printf(TEXT("Unknown replication condition '%s' (expected e.g. COND_OwnerOnly)"), *OrlixAIRequestLimits::Quote(Value)));
			}
		}
		EPinContainerType Container = EPinContainerType::None;
		if (Property.Equals(TEXT("container_type"), ESearchCase::IgnoreCase) && !ParseContainerType(Value, Container))
		{
			return Fail(Result, TEXT("INVALID_VALUE"),
				FString::Printf(TEXT("container_type must be none/array/set (got '%s'); for a map, recreate the variable with type map<key,value>"), *OrlixAIRequestLimits::Quote(Value)));
		}
		// Every property needs the variable; a name that is none fails the same way for all of them.
		const FName VarName(*Name);
		const int32 Index = FBlueprintEditorUtils::FindNewVariableIndex(Blueprint, VarName);
		if (Index == INDEX_NONE)
		{
			return Fail(Result, TEXT("VARIABLE_NOT_FOUND"), FString::Printf(TEXT("Variable not found: %s"), *Name));
		}

		const bool bOn = ParseStringBool(Value);
		Blueprint->Modify();
		if (Property.Equals(TEXT("category"), ESearchCase::IgnoreCase))
		{
			FBlueprintEditorUtils::SetBlueprintVariableCategory(Blueprint, VarName, nullptr, FText::FromString(Value));
		}
		else if (Property.Equals(TEXT("replication"), ESearchCase::IgnoreCase))
		{
			SetVariableFlag(Blueprint, VarName, CPF_Net | CPF_RepNotify, false);
			ApplyReplication(Blueprint, Name, Value, ReadString(Operation, TEXT("rep_notify_func")));
		}
		else if (Property.Equals(TEXT("replication_condition"), ESearchCase::IgnoreCase))
		{
			Blueprint->NewVariables[Index].ReplicationCondition = static_cast<ELifetimeCondition>(Condition);
		}
		else if (Property.Equals(TEXT("instance_editable"), ESearchCase::IgnoreCase))
		{
			SetVariableFlag(Blueprint, VarName, CPF_DisableEditOnInstance, !bOn);
			if (bOn)
			{
				SetVariableFlag(Blueprint, VarName, CPF_Edit, true);
			}
		}
		else if (Property.Equals(TEXT("container_type"), ESearchCase::IgnoreCase))
		{
			FEdGraphPinType NewType = Blueprint->NewVariables[Index].VarType;
			NewType.ContainerType = Container;
			FBlueprintEditorUtils::ChangeMemberVariableType(Blueprint, VarName, NewType);
		}
		else
		{
			SetVariableFlag(Blueprint, VarName, FlagOfBooleanProperty(Property), bOn);
		}
		Succeed(Result);
		Result.SetStringField(TEXT("variable"), Name);
		Result.SetStringField(TEXT("property"), Property);
		return false;
	}
}
