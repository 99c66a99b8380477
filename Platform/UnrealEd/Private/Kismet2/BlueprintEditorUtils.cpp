#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "EdGraph/EdGraph.h"
#include "Templates/Casts.h"
#include "EdGraph/EdGraphSchema.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"

DEFINE_LOG_CATEGORY_STATIC(LogBlueprintEditorUtils, Log, All);

UEdGraph* FBlueprintEditorUtils::CreateNewGraph(UObject* ParentScope, const FName& GraphName, TSubclassOf<UEdGraph> GraphClass, TSubclassOf<UEdGraphSchema> SchemaClass)
{
	check(ParentScope && GraphClass.Get());
	if (GraphName != NAME_None)
	{
		if (UObject* Existing = StaticFindObjectFast(UObject::StaticClass(), ParentScope, GraphName))
		{
			Existing->Rename(nullptr, GetTransientPackage(), REN_DoNotDirty | REN_DontCreateRedirectors);
		}
	}
	UEdGraph* NewGraph = NewObject<UEdGraph>(ParentScope, GraphClass.Get(), GraphName, RF_Transactional);
	NewGraph->Schema = SchemaClass;
	NewGraph->GraphGuid = FGuid::NewGuid();
	return NewGraph;
}

void FBlueprintEditorUtils::AddFunctionGraphInternal(UBlueprint* Blueprint, UEdGraph* Graph, bool bIsUserCreated, UObject* SignatureFromObject)
{
	check(Blueprint && Graph);
	if (Graph->Nodes.IsEmpty())
	{
		const UEdGraphSchema* Schema = Graph->GetSchema();
		if (Schema)
		{
			Schema->CreateDefaultNodesForGraph(*Graph);
		}
		if (const UEdGraphSchema_K2* K2Schema = Cast<UEdGraphSchema_K2>(Schema))
		{
			UClass* SignatureClass = Cast<UClass>(SignatureFromObject);
			if (!SignatureClass && SignatureFromObject)
			{
				SignatureClass = SignatureFromObject->GetTypedOuter<UClass>();
			}
			K2Schema->CreateFunctionGraphTerminators(*Graph, SignatureClass);
			if (bIsUserCreated)
			{
				TArray<UK2Node_FunctionEntry*> Entries;
				Graph->GetNodesOfClass(Entries);
				for (UK2Node_FunctionEntry* Entry : Entries)
				{
					Entry->AddExtraFlags(FUNC_BlueprintCallable | FUNC_BlueprintEvent | FUNC_Public);
				}
			}
		}
	}
	Blueprint->Modify();
	Blueprint->FunctionGraphs.AddUnique(Graph);
	MarkBlueprintAsStructurallyModified(Blueprint);
}

void FBlueprintEditorUtils::AddMacroGraph(UBlueprint* Blueprint, UEdGraph* Graph, bool bIsUserCreated, UClass* SignatureFromClass)
{
	check(Blueprint && Graph);
	if (Graph->Nodes.IsEmpty())
	{
		if (const UEdGraphSchema_K2* K2Schema = Cast<UEdGraphSchema_K2>(Graph->GetSchema()))
		{
			K2Schema->CreateMacroGraphTerminators(*Graph);
		}
	}
	Blueprint->Modify();
	Blueprint->MacroGraphs.AddUnique(Graph);
	MarkBlueprintAsStructurallyModified(Blueprint);
}

void FBlueprintEditorUtils::AddUbergraphPage(UBlueprint* Blueprint, UEdGraph* Graph)
{
	check(Blueprint && Graph);
	Blueprint->Modify();
	Blueprint->UbergraphPages.AddUnique(Graph);
}

void FBlueprintEditorUtils::AddDomainSpecificGraph(UBlueprint* Blueprint, UEdGraph* Graph)
{
	check(Blueprint && Graph);
	if (Graph->Nodes.IsEmpty())
	{
		if (const UEdGraphSchema* Schema = Graph->GetSchema())
		{
			Schema->CreateDefaultNodesForGraph(*Graph);
		}
	}
	Blueprint->Modify();
	Blueprint->FunctionGraphs.AddUnique(Graph);
}

void FBlueprintEditorUtils::RemoveGraph(UBlueprint* Blueprint, UEdGraph* GraphToRemove, EGraphRemoveFlags::Type Flags)
{
	if (!GraphToRemove)
	{
		return;
	}
	GraphToRemove->Modify();
	for (UObject* Outer = GraphToRemove->GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (UBlueprint* OwnerBlueprint = Cast<UBlueprint>(Outer))
		{
			OwnerBlueprint->Modify();
			OwnerBlueprint->UbergraphPages.Remove(GraphToRemove);
			OwnerBlueprint->FunctionGraphs.Remove(GraphToRemove);
			OwnerBlueprint->DelegateSignatureGraphs.Remove(GraphToRemove);
			OwnerBlueprint->MacroGraphs.Remove(GraphToRemove);
			OwnerBlueprint->EventGraphs.Remove(GraphToRemove);
			for (FBPInterfaceDescription& Interface : OwnerBlueprint->ImplementedInterfaces)
			{
				Interface.Graphs.Remove(GraphToRemove);
			}
			break;
		}
		if (UEdGraph* OuterGraph = Cast<UEdGraph>(Outer))
		{
			OuterGraph->Modify();
			OuterGraph->SubGraphs.Remove(GraphToRemove);
		}
		else if (!Cast<UEdGraphNode>(Outer))
		{
			break;
		}
	}
	if (Flags & EGraphRemoveFlags::MarkTransient)
	{
		GraphToRemove->MarkAsGarbage();
	}
	if (Blueprint && (Flags & EGraphRemoveFlags::Recompile))
	{
		MarkBlueprintAsStructurallyModified(Blueprint);
	}
}

void FBlueprintEditorUtils::RenameGraph(UEdGraph* Graph, const FString& NewNameStr)
{
	if (!Graph || NewNameStr.IsEmpty() || Graph->GetName() == NewNameStr)
	{
		return;
	}
	if (UObject* Existing = StaticFindObjectFast(UObject::StaticClass(), Graph->GetOuter(), FName(*NewNameStr)); Existing && Existing != Graph)
	{
		UE_LOG(LogBlueprintEditorUtils, Warning, TEXT("Cannot rename graph %s to %s: the name is taken"), *Graph->GetName(), *NewNameStr);
		return;
	}
	Graph->Modify();
	const FName OldName = Graph->GetFName();
	Graph->Rename(*NewNameStr, Graph->GetOuter(), REN_DontCreateRedirectors);
	// A function graph's terminators name the function.
	TArray<UK2Node_FunctionTerminator*> Terminators;
	Graph->GetNodesOfClass(Terminators);
	for (UK2Node_FunctionTerminator* Terminator : Terminators)
	{
		if (Terminator->FunctionReference.GetMemberName() == OldName)
		{
			Terminator->Modify();
			Terminator->FunctionReference.SetSelfMember(Graph->GetFName());
		}
	}
	if (UBlueprint* Blueprint = FindBlueprintForGraph(Graph))
	{
		MarkBlueprintAsStructurallyModified(Blueprint);
	}
}

void FBlueprintEditorUtils::RemoveNode(UBlueprint* Blueprint, UEdGraphNode* Node, bool bDontRecompile)
{
	check(Node);
	Node->Modify();
	if (UEdGraph* Graph = Node->GetGraph())
	{
		Graph->Modify();
	}
	Node->DestroyNode();
	if (Blueprint && !bDontRecompile)
	{
		MarkBlueprintAsStructurallyModified(Blueprint);
	}
}

UBlueprint* FBlueprintEditorUtils::FindBlueprintForNode(const UEdGraphNode* Node)
{
	return Node ? FindBlueprintForGraph(Node->GetGraph()) : nullptr;
}

UBlueprint* FBlueprintEditorUtils::FindBlueprintForNodeChecked(const UEdGraphNode* Node)
{
	UBlueprint* Blueprint = FindBlueprintForNode(Node);
	check(Blueprint);
	return Blueprint;
}

UBlueprint* FBlueprintEditorUtils::FindBlueprintForGraph(const UEdGraph* Graph)
{
	for (UObject* Outer = Graph ? Graph->GetOuter() : nullptr; Outer; Outer = Outer->GetOuter())
	{
		if (UBlueprint* Blueprint = Cast<UBlueprint>(Outer))
		{
			return Blueprint;
		}
	}
	return nullptr;
}

UBlueprint* FBlueprintEditorUtils::FindBlueprintForGraphChecked(const UEdGraph* Graph)
{
	UBlueprint* Blueprint = FindBlueprintForGraph(Graph);
	check(Blueprint);
	return Blueprint;
}

UEdGraph* FBlueprintEditorUtils::FindEventGraph(const UBlueprint* Blueprint)
{
	for (UEdGraph* Graph : Blueprint->UbergraphPages)
	{
		if (Graph && Graph->GetFName() == UEdGraphSchema_K2::GN_EventGraph)
		{
			return Graph;
		}
	}
	return nullptr;
}

bool FBlueprintEditorUtils::DoesSupportEventGraphs(const UBlueprint* Blueprint)
{
	return Blueprint->BlueprintType == BPTYPE_Normal || Blueprint->BlueprintType == BPTYPE_LevelScript;
}

UEdGraph* FBlueprintEditorUtils::GetTopLevelGraph(const UEdGraph* InGraph)
{
	UEdGraph* Top = const_cast<UEdGraph*>(InGraph);
	for (UObject* Outer = InGraph ? InGraph->GetOuter() : nullptr; Outer && !Outer->IsA<UBlueprint>(); Outer = Outer->GetOuter())
	{
		if (UEdGraph* Graph = Cast<UEdGraph>(Outer))
		{
			Top = Graph;
		}
	}
	return Top;
}

void FBlueprintEditorUtils::MarkBlueprintAsModified(UBlueprint* Blueprint)
{
	if (!Blueprint)
	{
		return;
	}
	Blueprint->Status = BS_Dirty;
	Blueprint->MarkPackageDirty();
}

void FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(UBlueprint* Blueprint)
{
	if (!Blueprint)
	{
		return;
	}
	FKismetEditorUtilities::GenerateBlueprintSkeleton(Blueprint);
	MarkBlueprintAsModified(Blueprint);
	Blueprint->BroadcastChanged();
}

int32 FBlueprintEditorUtils::FindNewVariableIndex(const UBlueprint* Blueprint, const FName& InName)
{
	return Blueprint->NewVariables.IndexOfByPredicate([&InName](const FBPVariableDescription& Variable) { return Variable.VarName == InName; });
}

bool FBlueprintEditorUtils::AddMemberVariable(UBlueprint* Blueprint, const FName& NewVarName, const FEdGraphPinType& NewVarType, const FString& DefaultValue)
{
	if (!Blueprint || NewVarName == NAME_None || FindNewVariableIndex(Blueprint, NewVarName) != INDEX_NONE)
	{
		return false;
	}
	if (const UClass* Parent = Blueprint->ParentClass.Get(); Parent && Parent->FindPropertyByName(NewVarName))
	{
		return false;
	}
	Blueprint->Modify();
	FBPVariableDescription NewVar;
	NewVar.VarName = NewVarName;
	NewVar.VarGuid = FGuid::NewGuid();
	NewVar.FriendlyName = NameToDisplayString(NewVarName.ToString(), NewVarType.PinCategory == UEdGraphSchema_K2::PC_Boolean);
	NewVar.VarType = NewVarType;
	NewVar.PropertyFlags |= CPF_Edit | CPF_BlueprintVisible | CPF_DisableEditOnInstance;
	NewVar.Category = FText::FromName(UEdGraphSchema_K2::VR_DefaultCategory);
	NewVar.DefaultValue = DefaultValue;
	Blueprint->NewVariables.Add(NewVar);
	MarkBlueprintAsStructurallyModified(Blueprint);
	return true;
}

namespace
{
	bool IsKismetNameTaken(const UBlueprint* Blueprint, FName Name, const UStruct* Scope)
	{
		if (FBlueprintEditorUtils::FindNewVariableIndex(Blueprint, Name) != INDEX_NONE)
		{
			return true;
		}
		TArray<UEdGraph*> Graphs;
		Blueprint->GetAllGraphs(Graphs);
		if (Graphs.ContainsByPredicate([Name](const UEdGraph* Graph) { return Graph->GetFName() == Name; }))
		{
			return true;
		}
		if (Blueprint->SimpleConstructionScript && Blueprint->SimpleConstructionScript->FindSCSNode(Name))
		{
			return true;
		}
		for (const UStruct* Struct : {Scope, static_cast<const UStruct*>(Blueprint->ParentClass.Get())})
		{
			if (Struct && Struct->FindPropertyByName(Name))
			{
				return true;
			}
		}
		if (const UClass* Parent = Blueprint->ParentClass.Get(); Parent && Parent->FindFunctionByName(Name))
		{
			return true;
		}
		return StaticFindObjectFast(UObject::StaticClass(), const_cast<UBlueprint*>(Blueprint), Name) != nullptr;
	}
}

FName FBlueprintEditorUtils::FindUniqueKismetName(const UBlueprint* InBlueprint, const FString& InBaseName, UStruct* InScope)
{
	FString BaseName = InBaseName.IsEmpty() ? FString(TEXT("NewVar")) : InBaseName;
	for (TCHAR& Char : BaseName)
	{
		if (FCString::Strchr(TEXT(" \"',/.:|&!~\n\r\t@#(){}[]=;^%$`"), Char))
		{
			Char = TEXT('_');
		}
	}
	FName Candidate(*BaseName);
	for (int32 Count = 1; IsKismetNameTaken(InBlueprint, Candidate, InScope); ++Count)
	{
		Candidate = FName(*FString::Printf(TEXT("%s_%d"), *BaseName, Count));
	}
	return Candidate;
}
