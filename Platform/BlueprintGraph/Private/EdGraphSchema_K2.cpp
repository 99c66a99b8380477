#include "EdGraphSchema_K2.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "K2Node_Tunnel.h"
#include "UObject/UnrealType.h"

IMPLEMENT_CORE_INTRINSIC_CLASS(UEdGraphSchema_K2, UEdGraphSchema, {})

const FName UEdGraphSchema_K2::PC_Exec(TEXT("exec"));
const FName UEdGraphSchema_K2::PC_Boolean(TEXT("bool"));
const FName UEdGraphSchema_K2::PC_Byte(TEXT("byte"));
const FName UEdGraphSchema_K2::PC_Class(TEXT("class"));
const FName UEdGraphSchema_K2::PC_SoftClass(TEXT("softclass"));
const FName UEdGraphSchema_K2::PC_Int(TEXT("int"));
const FName UEdGraphSchema_K2::PC_Int64(TEXT("int64"));
const FName UEdGraphSchema_K2::PC_Float(TEXT("float"));
const FName UEdGraphSchema_K2::PC_Double(TEXT("double"));
const FName UEdGraphSchema_K2::PC_Real(TEXT("real"));
const FName UEdGraphSchema_K2::PC_Name(TEXT("name"));
const FName UEdGraphSchema_K2::PC_Delegate(TEXT("delegate"));
const FName UEdGraphSchema_K2::PC_MCDelegate(TEXT("mcdelegate"));
const FName UEdGraphSchema_K2::PC_Object(TEXT("object"));
const FName UEdGraphSchema_K2::PC_Interface(TEXT("interface"));
const FName UEdGraphSchema_K2::PC_SoftObject(TEXT("softobject"));
const FName UEdGraphSchema_K2::PC_String(TEXT("string"));
const FName UEdGraphSchema_K2::PC_Text(TEXT("text"));
const FName UEdGraphSchema_K2::PC_Struct(TEXT("struct"));
const FName UEdGraphSchema_K2::PC_Wildcard(TEXT("wildcard"));
const FName UEdGraphSchema_K2::PC_FieldPath(TEXT("fieldpath"));
const FName UEdGraphSchema_K2::PC_Enum(TEXT("enum"));
const FName UEdGraphSchema_K2::PSC_Self(TEXT("self"));
const FName UEdGraphSchema_K2::PSC_Index(TEXT("index"));
const FName UEdGraphSchema_K2::PSC_Bitmask(TEXT("bitmask"));
const FName UEdGraphSchema_K2::PN_Execute(TEXT("execute"));
const FName UEdGraphSchema_K2::PN_Then(TEXT("then"));
const FName UEdGraphSchema_K2::PN_Completed(TEXT("Completed"));
const FName UEdGraphSchema_K2::PN_DelegateEntry(TEXT("delegate"));
const FName UEdGraphSchema_K2::PN_EntryPoint(TEXT("EntryPoint"));
const FName UEdGraphSchema_K2::PN_Self(TEXT("self"));
const FName UEdGraphSchema_K2::PN_Else(TEXT("else"));
const FName UEdGraphSchema_K2::PN_Loop(TEXT("loop"));
const FName UEdGraphSchema_K2::PN_Exit(TEXT("exit"));
const FName UEdGraphSchema_K2::PN_ReturnValue(TEXT("ReturnValue"));
const FName UEdGraphSchema_K2::PN_ObjectToCast(TEXT("Object"));
const FName UEdGraphSchema_K2::PN_Condition(TEXT("Condition"));
const FName UEdGraphSchema_K2::PN_Start(TEXT("Start"));
const FName UEdGraphSchema_K2::PN_Stop(TEXT("Stop"));
const FName UEdGraphSchema_K2::PN_Index(TEXT("Index"));
const FName UEdGraphSchema_K2::PN_Item(TEXT("Item"));
const FName UEdGraphSchema_K2::PN_CastSucceeded(TEXT("then"));
const FName UEdGraphSchema_K2::PN_CastFailed(TEXT("CastFailed"));
const FName UEdGraphSchema_K2::FN_UserConstructionScript(TEXT("UserConstructionScript"));
const FName UEdGraphSchema_K2::FN_ExecuteUbergraphBase(TEXT("ExecuteUbergraph"));
const FName UEdGraphSchema_K2::GN_EventGraph(TEXT("EventGraph"));
const FName UEdGraphSchema_K2::GN_AnimGraph(TEXT("AnimGraph"));
const FName UEdGraphSchema_K2::VR_DefaultCategory(TEXT("Default"));

namespace
{
	/** The category and refinement of one value (no container) of a property's type. */
	bool TerminalTypeOf(const FProperty* Property, FName& OutCategory, FName& OutSubCategory, UObject*& OutSubCategoryObject)
	{
		OutSubCategory = NAME_None;
		OutSubCategoryObject = nullptr;
		if (Property->IsA<FBoolProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_Boolean;
		}
		else if (const FByteProperty* Byte = CastField<FByteProperty>(Property))
		{
			OutCategory = UEdGraphSchema_K2::PC_Byte;
			OutSubCategoryObject = Byte->Enum;
		}
		else if (const FEnumProperty* Enum = CastField<FEnumProperty>(Property))
		{
			OutCategory = UEdGraphSchema_K2::PC_Byte;
			OutSubCategoryObject = Enum->GetEnum();
		}
		else if (Property->IsA<FIntProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_Int;
		}
		else if (Property->IsA<FInt64Property>())
		{
			OutCategory = UEdGraphSchema_K2::PC_Int64;
		}
		else if (Property->IsA<FFloatProperty>() || Property->IsA<FDoubleProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_Real;
			OutSubCategory = Property->IsA<FFloatProperty>() ? UEdGraphSchema_K2::PC_Float : UEdGraphSchema_K2::PC_Double;
		}
		else if (Property->IsA<FNameProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_Name;
		}
		else if (Property->IsA<FStrProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_String;
		}
		else if (Property->IsA<FTextProperty>())
		{
			OutCategory = UEdGraphSchema_K2::PC_Text;
		}
		else if (const FStructProperty* Struct = CastField<FStructProperty>(Property))
		{
			OutCategory = UEdGraphSchema_K2::PC_Struct;
			OutSubCategoryObject = Struct->Struct;
		}
		else if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property))
		{
			OutCategory = UEdGraphSchema_K2::PC_Class;
			OutSubCategoryObject = ClassProperty->MetaClass;
		}
		else if (const FSoftClassProperty* SoftClass = CastField<FSoftClassProperty>(Property))
		{
			OutCategory = UEdGraphSchema_K2::PC_SoftClass;
			OutSubCategoryObject = SoftClass->MetaClass;
		}
		else if (const FSoftObjectProperty* SoftObject = CastField<FSoftObjectProperty>(Property))
		{
			OutCategory = UEdGraphSchema_K2::PC_SoftObject;
			OutSubCategoryObject = SoftObject->PropertyClass;
		}
		else if (const FObjectPropertyBase* Object = CastField<FObjectPropertyBase>(Property))
		{
			OutCategory = Object->PropertyClass && Object->PropertyClass->HasAnyClassFlags(CLASS_Interface) ? UEdGraphSchema_K2::PC_Interface : UEdGraphSchema_K2::PC_Object;
			OutSubCategoryObject = Object->PropertyClass;
		}
		else
		{
			return false;
		}
		return true;
	}
}

bool UEdGraphSchema_K2::ConvertPropertyToPinType(const FProperty* Property, FEdGraphPinType& TypeOut) const
{
	if (!Property)
	{
		return false;
	}
	TypeOut.ResetToDefaults();
	const FProperty* Terminal = Property;
	if (const FArrayProperty* Array = CastField<FArrayProperty>(Property))
	{
		TypeOut.ContainerType = EPinContainerType::Array;
		Terminal = Array->Inner;
	}
	else if (const FSetProperty* Set = CastField<FSetProperty>(Property))
	{
		TypeOut.ContainerType = EPinContainerType::Set;
		Terminal = Set->ElementProp;
	}
	else if (const FMapProperty* Map = CastField<FMapProperty>(Property))
	{
		TypeOut.ContainerType = EPinContainerType::Map;
		Terminal = Map->KeyProp;
		FName ValueCategory;
		FName ValueSubCategory;
		UObject* ValueObject = nullptr;
		if (!TerminalTypeOf(Map->ValueProp, ValueCategory, ValueSubCategory, ValueObject))
		{
			return false;
		}
		TypeOut.PinValueType.TerminalCategory = ValueCategory;
		TypeOut.PinValueType.TerminalSubCategory = ValueSubCategory;
		TypeOut.PinValueType.TerminalSubCategoryObject = ValueObject;
	}
	UObject* SubCategoryObject = nullptr;
	if (!TerminalTypeOf(Terminal, TypeOut.PinCategory, TypeOut.PinSubCategory, SubCategoryObject))
	{
		return false;
	}
	TypeOut.PinSubCategoryObject = SubCategoryObject;
	TypeOut.bIsReference = Property->HasAllPropertyFlags(CPF_OutParm | CPF_ReferenceParm);
	TypeOut.bIsConst = Property->HasAnyPropertyFlags(CPF_ConstParm);
	return true;
}

void UEdGraphSchema_K2::CreateFunctionGraphTerminators(UEdGraph& Graph, UClass* Class) const
{
	UK2Node_FunctionEntry* Entry = NewObject<UK2Node_FunctionEntry>(&Graph, UK2Node_FunctionEntry::StaticClass(), NAME_None, RF_Transactional);
	Entry->FunctionReference.SetSelfMember(Graph.GetFName());
	Entry->CreateNewGuid();
	Graph.AddNode(Entry, false, false);
	Entry->AllocateDefaultPins();

	UK2Node_FunctionResult* Result = NewObject<UK2Node_FunctionResult>(&Graph, UK2Node_FunctionResult::StaticClass(), NAME_None, RF_Transactional);
	Result->FunctionReference.SetSelfMember(Graph.GetFName());
	Result->CreateNewGuid();
	Result->NodePosX = 400;
	Graph.AddNode(Result, false, false);
	Result->AllocateDefaultPins();
}

void UEdGraphSchema_K2::CreateMacroGraphTerminators(UEdGraph& Graph) const
{
	UK2Node_Tunnel* Entry = NewObject<UK2Node_Tunnel>(&Graph, UK2Node_Tunnel::StaticClass(), NAME_None, RF_Transactional);
	Entry->bCanHaveOutputs = true;
	Entry->CreateNewGuid();
	Graph.AddNode(Entry, false, false);
	Entry->AllocateDefaultPins();

	UK2Node_Tunnel* Exit = NewObject<UK2Node_Tunnel>(&Graph, UK2Node_Tunnel::StaticClass(), NAME_None, RF_Transactional);
	Exit->bCanHaveInputs = true;
	Exit->CreateNewGuid();
	Exit->NodePosX = 400;
	Graph.AddNode(Exit, false, false);
	Exit->AllocateDefaultPins();
}
