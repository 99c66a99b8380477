#include "Kismet2/BlueprintFunctionGenerator.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "Engine/BlueprintGeneratedClass.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "Templates/Casts.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

namespace
{
	/** An event dispatcher's signature function is named after its graph with this suffix, as the engine names delegate types. */
	const TCHAR* const DelegateSignatureSuffix = TEXT("__DelegateSignature");

	/** Flags a function takes over from the function it overrides. */
	constexpr EFunctionFlags InheritedFunctionFlags = FUNC_Exec | FUNC_Event | FUNC_BlueprintCallable | FUNC_BlueprintEvent | FUNC_BlueprintAuthorityOnly
		| FUNC_BlueprintCosmetic | FUNC_Const | FUNC_BlueprintPure | FUNC_Public | FUNC_Protected | FUNC_Private;
	constexpr EFunctionFlags AccessFunctionFlags = FUNC_Public | FUNC_Protected | FUNC_Private;
	/** Parameter flags a function keeps of the parameters of the function it overrides. */
	constexpr EPropertyFlags SignatureParamFlags = CPF_Parm | CPF_OutParm | CPF_ReferenceParm | CPF_ReturnParm | CPF_ConstParm;

	/** Adds the graph and its sub-graphs, each once: Seen holds what OutGraphs holds, for a look-up that does not walk it. */
	void AddGraphTree(UEdGraph* Graph, TArray<UEdGraph*>& OutGraphs, TSet<UEdGraph*>& Seen)
	{
		bool bSeen = false;
		if (Graph && (Seen.Add(Graph, &bSeen), !bSeen))
		{
			OutGraphs.Add(Graph);
			for (UEdGraph* SubGraph : Graph->SubGraphs)
			{
				AddGraphTree(SubGraph, OutGraphs, Seen);
			}
		}
	}

	/** The function a member of this name overrides: one of the parent class, else of an implemented interface. */
	const UFunction* FindOverriddenFunction(const UBlueprint* Blueprint, FName Name)
	{
		if (const UClass* Parent = Blueprint->ParentClass.Get())
		{
			if (const UFunction* Function = Parent->FindFunctionByName(Name))
			{
				return Function;
			}
		}
		for (const FBPInterfaceDescription& Interface : Blueprint->ImplementedInterfaces)
		{
			const UClass* InterfaceClass = Interface.Interface.Get();
			if (const UFunction* Function = InterfaceClass ? InterfaceClass->FindFunctionByName(Name) : nullptr)
			{
				return Function;
			}
		}
		return nullptr;
	}

	void AddFunctionGraph(const UBlueprint* Blueprint, const UEdGraph* Graph, TArray<FBlueprintFunctionDeclaration>& OutDeclarations)
	{
		TArray<UK2Node_FunctionEntry*> Entries;
		Graph->GetNodesOfClass(Entries);
		if (Entries.IsEmpty())
		{
			return; // A graph of a Blueprint kind's own, such as an anim graph, is no function.
		}
		TArray<UK2Node_FunctionResult*> Results;
		Graph->GetNodesOfClass(Results);
		FBlueprintFunctionDeclaration& Declaration = OutDeclarations.AddDefaulted_GetRef();
		Declaration.Name = Graph->GetFName();
		Declaration.DeclaringNode = Entries[0];
		Declaration.ResultNode = Results.IsEmpty() ? nullptr : Results[0];
		Declaration.Signature = FindOverriddenFunction(Blueprint, Declaration.Name);
	}

	void AddEvents(const UEdGraph* Graph, TArray<FBlueprintFunctionDeclaration>& OutDeclarations)
	{
		TArray<UK2Node_Event*> Events;
		Graph->GetNodesOfClass(Events);
		for (const UK2Node_Event* Event : Events)
		{
			// Disabled events (such as the ones a new Blueprint starts with) are left out of the compile.
			if (Event->GetDesiredEnabledState() == ENodeEnabledState::Disabled)
			{
				continue;
			}
			FBlueprintFunctionDeclaration& Declaration = OutDeclarations.AddDefaulted_GetRef();
			Declaration.Name = Event->GetFunctionName();
			Declaration.DeclaringNode = Event;
			Declaration.bRequiresSignature = Event->bOverrideFunction;
			Declaration.Signature = Event->bOverrideFunction ? Event->FindEventSignatureFunction() : nullptr;
		}
	}

	EFunctionFlags FlagsOf(const UBlueprint* Blueprint, const FBlueprintFunctionDeclaration& Declaration)
	{
		EFunctionFlags Flags = FUNC_None;
		if (const UK2Node_FunctionEntry* Entry = Cast<UK2Node_FunctionEntry>(Declaration.DeclaringNode))
		{
			Flags = static_cast<EFunctionFlags>(Entry->GetExtraFlags());
			if (Blueprint->BlueprintType == BPTYPE_FunctionLibrary)
			{
				Flags |= FUNC_Static;
			}
		}
		else if (const UK2Node_Event* Event = Cast<UK2Node_Event>(Declaration.DeclaringNode))
		{
			Flags = FUNC_Event | FUNC_BlueprintEvent;
			if (!Event->bOverrideFunction)
			{
				// A custom event can be called like any function of the class.
				Flags |= static_cast<EFunctionFlags>(Event->FunctionFlags) | FUNC_BlueprintCallable;
				if (!(Flags & AccessFunctionFlags))
				{
					Flags |= FUNC_Public;
				}
			}
		}
		if (Declaration.Signature)
		{
			Flags |= Declaration.Signature->FunctionFlags & InheritedFunctionFlags;
		}
		return Flags & ~(FUNC_Native | FUNC_HasOutParms);
	}

	void AddMetaData(UFunction* Function, const FKismetUserDeclaredFunctionMetadata& MetaData)
	{
		const TPair<const TCHAR*, const FText*> Texts[] = {
			{TEXT("Category"), &MetaData.Category},
			{TEXT("ToolTip"), &MetaData.ToolTip},
			{TEXT("Keywords"), &MetaData.Keywords},
			{TEXT("CompactNodeTitle"), &MetaData.CompactNodeTitle},
		};
		for (const TPair<const TCHAR*, const FText*>& Text : Texts)
		{
			if (!Text.Value->IsEmpty())
			{
				Function->SetMetaData(Text.Key, Text.Value->ToString());
			}
		}
		const TPair<const TCHAR*, bool> Flags[] = {
			{TEXT("CallInEditor"), MetaData.bCallInEditor},
			{TEXT("BlueprintThreadSafe"), MetaData.bThreadSafe},
			{TEXT("UnsafeDuringActorConstruction"), MetaData.bIsUnsafeDuringActorConstruction},
		};
		for (const TPair<const TCHAR*, bool>& Flag : Flags)
		{
			if (Flag.Value)
			{
				Function->SetMetaData(Flag.Key, TEXT("true"));
			}
		}
		if (MetaData.bIsDeprecated)
		{
			Function->SetMetaData(TEXT("DeprecatedFunction"), FString());
			if (!MetaData.DeprecationMessage.IsEmpty())
			{
				Function->SetMetaData(TEXT("DeprecationMessage"), MetaData.DeprecationMessage);
			}
		}
		for (const TPair<FName, FString>& Entry : MetaData.GetMetaDataMap())
		{
			Function->SetMetaData(Entry.Key, Entry.Value);
		}
	}

	void AddProperty(UFunction* Function, FName Name, const FEdGraphPinType& Type, EPropertyFlags Flags)
	{
		if (!Function->FindPropertyByName(Name))
		{
			if (FProperty* Property = UBlueprintGeneratedClass::CreatePropertyForPinType(Function, Name, Type, Flags))
			{
				Function->AddCppProperty(Property);
			}
		}
	}

	/**
	 * The flags of an input the user declared: one marked by reference is passed so, as is every array (the compiler
	 * passes arrays by reference whatever the pin says); a const pin makes a const parameter.
	 */
	EPropertyFlags DeclaredInputFlags(const FEdGraphPinType& Type)
	{
		const EPropertyFlags ReferenceFlags = Type.bIsReference || Type.IsArray() ? CPF_OutParm | CPF_ReferenceParm : CPF_None;
		return CPF_Parm | ReferenceFlags | (Type.bIsConst ? CPF_ConstParm : CPF_None);
	}

	/** Parameters of a new function: the declaring node's user pins in, the result node's user pins out. */
	void AddDeclaredParameters(UFunction* Function, const FBlueprintFunctionDeclaration& Declaration)
	{
		const UK2Node_EditablePinBase* Node = Declaration.DeclaringNode;
		for (const TSharedPtr<FUserPinInfo>& Pin : Node->UserDefinedPins)
		{
			const EEdGraphPinDirection Direction = Pin.IsValid() && Pin->DesiredPinDirection != EGPD_MAX ? Pin->DesiredPinDirection.GetValue() : Node->GetUserPinDirection();
			if (Pin.IsValid() && Direction == EGPD_Output)
			{
				AddProperty(Function, Pin->PinName, Pin->PinType, DeclaredInputFlags(Pin->PinType));
			}
		}
		// A static function's entry hands on its caller's world: a parameter after the inputs, named as the world context.
		const UK2Node_FunctionEntry* Entry = Cast<UK2Node_FunctionEntry>(Node);
		if (const UEdGraphPin* WorldContext = Entry ? Entry->GetAutoWorldContextPin() : nullptr)
		{
			AddProperty(Function, WorldContext->PinName, WorldContext->PinType, CPF_Parm);
			Function->SetMetaData(TEXT("WorldContext"), WorldContext->PinName.ToString());
		}
		if (Declaration.ResultNode)
		{
			for (const TSharedPtr<FUserPinInfo>& Pin : Declaration.ResultNode->UserDefinedPins)
			{
				if (Pin.IsValid())
				{
					AddProperty(Function, Pin->PinName, Pin->PinType, CPF_Parm | CPF_OutParm | (Pin->PinType.bIsConst ? CPF_ConstParm : CPF_None));
				}
			}
		}
	}

	/** A stub's parameters: its inputs as a function entry's user pins make them, then its outputs. */
	void AddStubParameters(UFunction* Function, const FGraphFunctionStub& Stub)
	{
		for (const FGraphFunctionStubParam& Input : Stub.Inputs)
		{
			AddProperty(Function, Input.Name, Input.Type, DeclaredInputFlags(Input.Type));
		}
		for (const FGraphFunctionStubParam& Output : Stub.Outputs)
		{
			AddProperty(Function, Output.Name, Output.Type, CPF_Parm | CPF_OutParm);
		}
		for (const TPair<FName, FString>& Entry : Stub.MetaData)
		{
			Function->SetMetaData(Entry.Key, Entry.Value);
		}
	}

	/** Parameters of an override: those of the function it overrides, with the same flags. */
	void AddSignatureParameters(UFunction* Function, const UFunction* Signature)
	{
		const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
		for (TFieldIterator<FProperty> It(Signature); It; ++It)
		{
			FEdGraphPinType Type;
			if (It->HasAnyPropertyFlags(CPF_Parm) && Schema->ConvertPropertyToPinType(*It, Type))
			{
				AddProperty(Function, It->GetFName(), Type, It->PropertyFlags & SignatureParamFlags);
			}
		}
	}

	/** Takes the class's functions off it; they go to the transient package as garbage, so weak references to them fail. */
	void RemoveFunctions(UClass* Class)
	{
		TArray<UFunction*> Old;
		for (UField* Field = Class->Children; Field; Field = Field->Next)
		{
			if (UFunction* Function = Cast<UFunction>(Field))
			{
				Old.Add(Function);
			}
		}
		Class->Children = nullptr;
		UPackage* Transient = GetTransientPackage();
		// One base for every function: with a base per function ("TRASHFUNC_" and its name), the functions of a numbered
		// run ("Name_0", "Name_1", ...) shared one plain part, each numbered on from a count of its own past the names the
		// others took, at every rebuild.
		static const FName TrashBase(TEXT("TRASHFUNC"));
		for (UFunction* Function : Old)
		{
			Class->RemoveFunctionFromFunctionMap(Function);
			const FName TrashName = MakeUniqueObjectName(Transient, UFunction::StaticClass(), TrashBase);
			Function->Rename(*TrashName.ToString(), Transient, REN_DoNotDirty | REN_DontCreateRedirectors | REN_NonTransactional);
			Function->ClearFlags(RF_Public);
			Function->MarkAsGarbage();
		}
	}
}

TArray<FBlueprintFunctionDeclaration> FBlueprintFunctionGenerator::CollectDeclarations(const UBlueprint* Blueprint, FCompilerResultsLog* MessageLog)
{
	TArray<FBlueprintFunctionDeclaration> Declarations;
	for (const UEdGraph* Graph : Blueprint->FunctionGraphs)
	{
		if (Graph)
		{
			AddFunctionGraph(Blueprint, Graph, Declarations);
		}
	}
	// The engine's compilers add their stub graphs after the function graphs.
	for (FGraphFunctionStub& Stub : FGraphFunctionStubs::Make(*Blueprint, MessageLog))
	{
		FBlueprintFunctionDeclaration& Declaration = Declarations.AddDefaulted_GetRef();
		Declaration.Name = Stub.Name;
		Declaration.Stub = MakeShared<const FGraphFunctionStub>(MoveTemp(Stub));
	}
	for (const FBPInterfaceDescription& Interface : Blueprint->ImplementedInterfaces)
	{
		for (const UEdGraph* Graph : Interface.Graphs)
		{
			if (Graph)
			{
				AddFunctionGraph(Blueprint, Graph, Declarations);
			}
		}
	}
	TArray<UEdGraph*> EventGraphs;
	TSet<UEdGraph*> Seen;
	for (UEdGraph* Graph : Blueprint->UbergraphPages)
	{
		AddGraphTree(Graph, EventGraphs, Seen);
	}
	for (const UEdGraph* Graph : EventGraphs)
	{
		AddEvents(Graph, Declarations);
	}
	return Declarations;
}

void FBlueprintFunctionGenerator::GenerateFunctions(const UBlueprint* Blueprint, UClass* Class, const TArray<FBlueprintFunctionDeclaration>& Declarations)
{
	RemoveFunctions(Class);
	TSet<FName> Made;
	for (const FBlueprintFunctionDeclaration& Declaration : Declarations)
	{
		if (Declaration.Name.IsNone() || (Declaration.bRequiresSignature && !Declaration.Signature) || Made.Contains(Declaration.Name)
			|| StaticFindObjectFast(UObject::StaticClass(), Class, Declaration.Name))
		{
			continue;
		}
		Made.Add(Declaration.Name);
		UFunction* Function = NewObject<UFunction>(Class, UFunction::StaticClass(), Declaration.Name, RF_Public | RF_Transient);
		Function->FunctionFlags = FlagsOf(Blueprint, Declaration);
		if (Declaration.Stub)
		{
			AddStubParameters(Function, *Declaration.Stub);
		}
		else if (Declaration.Signature)
		{
			AddSignatureParameters(Function, Declaration.Signature);
		}
		else
		{
			AddDeclaredParameters(Function, Declaration);
		}
		if (const UK2Node_FunctionEntry* Entry = Cast<UK2Node_FunctionEntry>(Declaration.DeclaringNode))
		{
			AddMetaData(Function, Entry->MetaData);
			for (const FBPVariableDescription& Local : Entry->LocalVariables)
			{
				AddProperty(Function, Local.VarName, Local.VarType, CPF_None);
			}
		}
		Function->Link(false);
		Class->AddChildField(Function);
		Class->AddFunctionToFunctionMap(Function, Function->GetFName());
	}
	GenerateDelegateSignatures(Blueprint, Class);
}

void FBlueprintFunctionGenerator::GenerateDelegateSignatures(const UBlueprint* Blueprint, UClass* Class)
{
	for (const UEdGraph* Graph : Blueprint->DelegateSignatureGraphs)
	{
		TArray<UK2Node_FunctionEntry*> Entries;
		if (Graph)
		{
			Graph->GetNodesOfClass(Entries);
		}
		const FName Name(*(Graph ? Graph->GetName() + DelegateSignatureSuffix : FString()));
		if (Entries.IsEmpty() || StaticFindObjectFast(UObject::StaticClass(), Class, Name))
		{
			continue;
		}
		UDelegateFunction* Signature = NewObject<UDelegateFunction>(Class, UDelegateFunction::StaticClass(), Name, RF_Public | RF_Transient);
		Signature->FunctionFlags = (static_cast<EFunctionFlags>(Entries[0]->GetExtraFlags()) | FUNC_Delegate | FUNC_MulticastDelegate) & ~(FUNC_Native | FUNC_HasOutParms);
		FBlueprintFunctionDeclaration Declaration;
		Declaration.Name = Name;
		Declaration.DeclaringNode = Entries[0];
		AddDeclaredParameters(Signature, Declaration);
		Signature->Link(false);
		Class->AddChildField(Signature);
		Class->AddFunctionToFunctionMap(Signature, Signature->GetFName());
	}
	// The dispatchers' properties were made before their signatures; each takes the one named after it.
	for (TFieldIterator<FMulticastDelegateProperty> It(Class, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		if (UFunction* Signature = Class->FindFunctionByName(FName(*(It->GetName() + DelegateSignatureSuffix)), EIncludeSuperFlag::ExcludeSuper))
		{
			It->SignatureFunction = Signature;
		}
	}
}
