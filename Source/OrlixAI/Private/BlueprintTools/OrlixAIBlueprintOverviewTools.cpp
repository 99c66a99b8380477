// The Blueprint overview: one Markdown page of a Blueprint's structure, with counts beside it.

#include "OrlixAIModule.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimationAsset.h"
#include "BlueprintTools/OrlixAIComponentLookup.h"
#include "BlueprintTools/OrlixAISkinnedMeshAnimation.h"
#include "Components/ActorComponent.h"
#include "Components/SkeletalMeshComponent.h"
#include "Dom/JsonObject.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "GraphTools/OrlixAIGraphToolFrame.h"
#include "Engine/Blueprint.h"
#include "Engine/SCS_Node.h"
#include "Engine/SimpleConstructionScript.h"
#include "Engine/SkinnedAsset.h"
#include "K2Node_Composite.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_Event.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "K2Node_Tunnel.h"
#include "OrlixAIUtils.h"
#include "UObject/UnrealType.h"

namespace
{
	/** The counts written beside the text. */
	struct FOverviewCounts
	{
		// Variables, functions, dispatchers and components are counted one by one as their lines
		// are built. Macros and interfaces take the size of the Blueprint's own arrays instead.
		int32 Variables = 0;
		int32 Functions = 0;
		int32 Macros = 0;
		int32 Dispatchers = 0;
		int32 Interfaces = 0;
		int32 Components = 0;
	};

	// Returns the first match in the order of Graph->Nodes, or null if there is none. Cast yields
	// null for a null entry, so gaps in the array are passed over. Graph itself must not be null.
	template <typename TNode>
	TNode* FirstOverviewNodeOf(const UEdGraph* Graph)
	{
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			if (TNode* Found = Cast<TNode>(Node))
			{
				return Found;
			}
		}
		return nullptr;
	}

	/** "Name: Type" of each user-defined pin of the node, joined by ", "; empty for a null node. */
	FString OverviewParameterList(const UK2Node_EditablePinBase* Node)
	{
		TArray<FString> Parts;
		if (Node)
		{
			// UserDefinedPins rather than Pins is read, which leaves out the pins a node creates
			// for itself, such as the execution pin of a function entry.
			for (const TSharedPtr<FUserPinInfo>& Pin : Node->UserDefinedPins)
			{
				if (Pin.IsValid())
				{
					Parts.Add(Pin->PinName.ToString() + TEXT(": ") + UEdGraphSchema_K2::TypeToText(Pin->PinType).ToString());
				}
			}
		}
		return FString::Join(Parts, TEXT(", "));
	}

	/** The first tunnel of a macro graph that carries its inputs (bOutputs) or its outputs; collapsed-graph nodes are no tunnels of the macro. */
	const UK2Node_Tunnel* FindOverviewMacroTunnel(const UEdGraph* Graph, bool bOutputs)
	{
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			const UK2Node_Tunnel* Tunnel = Cast<UK2Node_Tunnel>(Node);
			// UK2Node_Composite derives from UK2Node_Tunnel, so the cast alone would also accept
			// collapsed graphs. The direction is seen from inside the graph: a macro's inputs
			// leave their tunnel as output pins, hence bCanHaveOutputs finds the inputs.
			if (Tunnel && !Tunnel->IsA<UK2Node_Composite>() && (bOutputs ? Tunnel->bCanHaveOutputs : Tunnel->bCanHaveInputs))
			{
				return Tunnel;
			}
		}
		return nullptr;
	}

	// Leaves out graphs whose name begins with two underscores or contains "ConstructionScript" in
	// any letter case, so UserConstructionScript is not listed. A null graph gives false, which
	// lets a caller dereference the graph once this returns true.
	bool IsOverviewListedFunctionGraph(const UEdGraph* Graph)
	{
		if (!Graph)
		{
			return false;
		}
		const FString Name = Graph->GetName();
		return !Name.StartsWith(TEXT("__"), ESearchCase::IgnoreCase) && !Name.Contains(TEXT("ConstructionScript"), ESearchCase::IgnoreCase);
	}

	// The optional parts follow in a fixed order: default, flags, category. A replicated bAlive
	// with type text Boolean, default true and category State becomes: - bAlive: Boolean = true
	// [Replicated] Category="State".
	FString OverviewVariableLine(const FBPVariableDescription& Variable)
	{
		FString Line = TEXT("- ") + Variable.VarName.ToString() + TEXT(": ") + UEdGraphSchema_K2::TypeToText(Variable.VarType).ToString();
		if (!Variable.DefaultValue.IsEmpty())
		{
			Line += TEXT(" = ") + Variable.DefaultValue;
		}
		TArray<FString> Flags;
		if (Variable.PropertyFlags & CPF_Net)
		{
			Flags.Add(TEXT("Replicated"));
		}
		// The flag bits are tested independently, so a variable with both CPF_Net and
		// CPF_RepNotify carries both labels, for example [Replicated, RepNotify=OnRep_Ammo].
		if (Variable.PropertyFlags & CPF_RepNotify)
		{
			Flags.Add(TEXT("RepNotify=") + Variable.RepNotifyFunc.ToString());
		}
		if (Variable.PropertyFlags & CPF_ExposeOnSpawn)
		{
			Flags.Add(TEXT("ExposeOnSpawn"));
		}
		if (Variable.PropertyFlags & CPF_SaveGame)
		{
			Flags.Add(TEXT("SaveGame"));
		}
		if (Variable.PropertyFlags & CPF_BlueprintReadOnly)
		{
			Flags.Add(TEXT("BlueprintReadOnly"));
		}
		if (!Flags.IsEmpty())
		{
			Line += TEXT(" [") + FString::Join(Flags, TEXT(", ")) + TEXT("]");
		}
		const FString Category = Variable.Category.ToString();
		if (!Category.IsEmpty())
		{
			Line += TEXT(" Category=\"") + Category + TEXT("\"");
		}
		return Line + TEXT("\n");
	}

	// Inputs come from the first entry node and outputs from the first result node, so further
	// return nodes add nothing. Without outputs the arrow is dropped, and without an entry node
	// the parentheses stay empty and the access labels are missing. A pure public function may
	// read: - GetAmmo() -> (Count: Integer) [Public, Pure].
	FString OverviewFunctionLine(const UEdGraph* Graph)
	{
		const UK2Node_FunctionEntry* Entry = FirstOverviewNodeOf<UK2Node_FunctionEntry>(Graph);
		const FString Outputs = OverviewParameterList(FirstOverviewNodeOf<UK2Node_FunctionResult>(Graph));
		FString Line = TEXT("- ") + Graph->GetName() + TEXT("(") + OverviewParameterList(Entry) + TEXT(")");
		if (!Outputs.IsEmpty())
		{
			Line += TEXT(" -> (") + Outputs + TEXT(")");
		}
		if (Entry)
		{
			const int32 Flags = Entry->GetExtraFlags();
			TArray<FString> Labels;
			// Exactly one access label is added: Protected is tested first, then Private, and
			// Public stands for neither bit. Labels is therefore never empty when it is joined
			// below.
			Labels.Add((Flags & FUNC_Protected) ? TEXT("Protected") : (Flags & FUNC_Private) ? TEXT("Private") : TEXT("Public"));
			if (Flags & FUNC_BlueprintPure)
			{
				Labels.Add(TEXT("Pure"));
			}
			if (Flags & FUNC_Const)
			{
				Labels.Add(TEXT("Const"));
			}
			Line += TEXT(" [") + FString::Join(Labels, TEXT(", ")) + TEXT("]");
		}
		return Line + TEXT("\n");
	}

	// Same layout as a function line but without access labels. A macro graph lacking either
	// tunnel passes null on to OverviewParameterList, which turns it into an empty list.
	FString OverviewMacroLine(const UEdGraph* Graph)
	{
		const FString Outputs = OverviewParameterList(FindOverviewMacroTunnel(Graph, false));
		FString Line = TEXT("- ") + Graph->GetName() + TEXT("(") + OverviewParameterList(FindOverviewMacroTunnel(Graph, true)) + TEXT(")");
		if (!Outputs.IsEmpty())
		{
			Line += TEXT(" -> (") + Outputs + TEXT(")");
		}
		return Line + TEXT("\n");
	}

	/** The parameters of the dispatcher's signature graph: its entry, or a tunnel carrying outputs. */
	FString OverviewDispatcherLine(const UBlueprint& Blueprint, const FName Name)
	{
		const UK2Node_EditablePinBase* Signature = nullptr;
		for (const UEdGraph* Graph : Blueprint.DelegateSignatureGraphs)
		{
			// A dispatcher and its signature graph are linked only by having the same name. If no
			// graph matches, Signature stays null and the line ends in empty parentheses.
			if (Graph && Graph->GetFName() == Name)
			{
				for (UEdGraphNode* Node : Graph->Nodes)
				{
					const UK2Node_Tunnel* Tunnel = Cast<UK2Node_Tunnel>(Node);
					// The null check on Node must come before IsA, because the cast above accepts
					// a null node but a member call does not.
					if (Node && (Node->IsA<UK2Node_FunctionEntry>() || (Tunnel && Tunnel->bCanHaveOutputs)))
					{
						Signature = Cast<UK2Node_EditablePinBase>(Node);
						break;
					}
				}
				break;
			}
		}
		return TEXT("- ") + Name.ToString() + TEXT("(") + OverviewParameterList(Signature) + TEXT(")\n");
	}

	/** " (anim: ...)" for a skeletal mesh component: its animation class, mode, single-node asset and mesh. */
	FString OverviewAnimationSuffix(const UActorComponent* Template)
	{
		const USkeletalMeshComponent* Mesh = Cast<USkeletalMeshComponent>(Template);
		if (!Mesh)
		{
			// Other component classes and a null Template both end here, so callers can pass a
			// template without checking it.
			return FString();
		}
		TArray<FString> Parts;
		UClass* AnimClass = Mesh->AnimClass;
		if (AnimClass && AnimClass->IsChildOf(UAnimInstance::StaticClass()))
		{
			const FString Path = AnimBlueprintPathFromGeneratedClass(AnimClass);
			// The class name stands in when no Blueprint path is found for the animation class.
			Parts.Add(TEXT("ABP=") + (Path.IsEmpty() ? AnimClass->GetName() : Path));
		}
		const EAnimationMode::Type Mode = Mesh->GetAnimationMode();
		// Any mode other than the two tested is written as AnimationBlueprint. The mode is added
		// for every skeletal mesh component, so the suffix is never an empty pair of parentheses.
		Parts.Add(Mode == EAnimationMode::AnimationSingleNode ? TEXT("mode=AnimationSingleNode")
				: Mode == EAnimationMode::AnimationCustomMode ? TEXT("mode=AnimationCustomMode")
															  : TEXT("mode=AnimationBlueprint"));
		// The asset is listed whenever it is set, whatever the mode above says.
		if (const UAnimationAsset* Anim = Mesh->AnimationData.AnimToPlay)
		{
			Parts.Add(TEXT("anim=") + Anim->GetPathName());
		}
		if (const USkinnedAsset* Asset = Mesh->GetSkinnedAsset())
		{
			Parts.Add(TEXT("mesh=") + Asset->GetName());
		}
		return TEXT(" (anim: ") + FString::Join(Parts, TEXT(", ")) + TEXT(")");
	}

	/** Builds the description and its counts, part by part in page order. */
	class FBlueprintOverviewWriter
	{
	public:
		// Both arguments are kept as references, so the module and the Blueprint must outlive the
		// writer.
		FBlueprintOverviewWriter(FOrlixAIModule& InModule, UBlueprint& InBlueprint) : Module(InModule), Blueprint(InBlueprint) {}

		// The order of calls matters beyond the page layout. WriteMembers leaves the dispatcher
		// lines and count for WriteMacros, and both leave names for WriteGraphs. Only Out is reset
		// here, while counts and name lists keep growing, so use a new writer for each page.
		// Counts is complete once this returns.
		FString Write()
		{
			Out = FString::Printf(TEXT("## %s Overview\n\n"), *Blueprint.GetName());
			WriteParentClass();
			Module.AppendAnimOverview(&Blueprint, Out);
			WriteMembers();
			WriteMacros();
			WriteInterfaces();
			WriteComponents();
			WriteGraphs();
			return Out;
		}

		FOverviewCounts Counts;

	private:
		void WriteParentClass()
		{
			Out += TEXT("### Parent Class\n");
			const UClass* Parent = Blueprint.ParentClass;
			// The literal is wrapped in FString so that both branches of the conditional have the
			// same type.
			Out += Parent ? FString::Printf(TEXT("%s (%s)\n"), *Parent->GetName(), *Parent->GetPathName()) : FString(TEXT("None\n"));
			Out += TEXT("\n");
		}

		/** Variables, functions and dispatchers: variables and dispatchers come from one pass over the member variables. */
		void WriteMembers()
		{
			FString VariableLines;
			FString DispatcherLines;
			for (const FBPVariableDescription& Variable : Blueprint.NewVariables)
			{
				// An event dispatcher is stored among the member variables with the multicast
				// delegate category, so it is sorted out here and does not raise the variable
				// count.
				if (Variable.VarType.PinCategory == UEdGraphSchema_K2::PC_MCDelegate)
				{
					++Counts.Dispatchers;
					DispatcherLines += OverviewDispatcherLine(Blueprint, Variable.VarName);
				}
				else
				{
					++Counts.Variables;
					VariableLines += OverviewVariableLine(Variable);
				}
			}
			FString FunctionLines;
			for (const UEdGraph* Graph : Blueprint.FunctionGraphs)
			{
				if (IsOverviewListedFunctionGraph(Graph))
				{
					++Counts.Functions;
					FunctionLines += OverviewFunctionLine(Graph);
					// Kept for WriteGraphs, which repeats the names on a single line under the
					// same filter.
					FunctionNames.Add(Graph->GetName());
				}
			}
			Out += FString::Printf(TEXT("### Variables (%d)\n"), Counts.Variables) + VariableLines + TEXT("\n");
			Out += FString::Printf(TEXT("### Functions (%d)\n"), Counts.Functions) + FunctionLines + TEXT("\n");
			// Dispatchers are written after the macros; their lines wait here.
			PendingDispatcherLines = MoveTemp(DispatcherLines);
		}

		void WriteMacros()
		{
			// The count is the array size, while the loop below writes lines only for entries that
			// are not null.
			Counts.Macros = Blueprint.MacroGraphs.Num();
			FString MacroLines;
			for (const UEdGraph* Graph : Blueprint.MacroGraphs)
			{
				if (Graph)
				{
					MacroLines += OverviewMacroLine(Graph);
					MacroNames.Add(Graph->GetName());
				}
			}
			Out += FString::Printf(TEXT("### Macros (%d)\n"), Counts.Macros) + MacroLines + TEXT("\n");
			// This relies on WriteMembers having already filled the pending lines and the
			// dispatcher count.
			Out += FString::Printf(TEXT("### Event Dispatchers (%d)\n"), Counts.Dispatchers) + PendingDispatcherLines + TEXT("\n");
		}

		void WriteInterfaces()
		{
			Counts.Interfaces = Blueprint.ImplementedInterfaces.Num();
			Out += FString::Printf(TEXT("### Interfaces (%d)\n"), Counts.Interfaces);
			for (const FBPInterfaceDescription& Implemented : Blueprint.ImplementedInterfaces)
			{
				const UClass* Interface = Implemented.Interface;
				// An entry whose class is unset or is not an interface class gets no line, though
				// the heading counts it.
				if (Interface && Interface->HasAnyClassFlags(CLASS_Interface))
				{
					Out += FString::Printf(TEXT("- %s (%s)\n"), *Interface->GetName(), *Interface->GetPathName());
				}
			}
			Out += TEXT("\n");
		}

		// Writes a node and then its children, depth first. Depth is the number of leading spaces
		// and grows by two per level, so a grandchild of a root is indented by four. A node
		// without a component class ends its branch: neither it nor its children are written or
		// counted.
		void WriteComponentNode(const USCS_Node* Node, int32 Depth)
		{
			if (!Node || !Node->ComponentClass)
			{
				return;
			}
			++Counts.Components;
			const FString Name = Node->GetVariableName().ToString();
			// Recorded so that WriteInheritedComponents does not list a property of the same name
			// again.
			WrittenComponents.Add(Name);
			Out += FString::ChrN(Depth, TEXT(' ')) + TEXT("- ") + Name + TEXT(": ") + Node->ComponentClass->GetName();
			// Only the first top-level node written gets the mark; bRootWritten keeps later
			// top-level nodes from getting it too.
			if (Depth == 0 && !bRootWritten)
			{
				Out += TEXT(" [Root]");
				bRootWritten = true;
			}
			Out += OverviewAnimationSuffix(Node->ComponentTemplate) + TEXT("\n");
			for (const USCS_Node* Child : Node->GetChildNodes())
			{
				WriteComponentNode(Child, Depth + 2);
			}
		}

		// Must run after the construction script nodes are written, since it skips the names they
		// recorded. These lines are flat: no indentation and no root mark.
		void WriteInheritedComponents()
		{
			UClass* Parent = Blueprint.ParentClass;
			if (!Parent)
			{
				return;
			}
			// The iterator also walks the parent's own base classes, so components declared
			// further up the hierarchy are found as well.
			for (TFieldIterator<FObjectProperty> It(Parent); It; ++It)
			{
				const FObjectProperty* Property = *It;
				const FString Name = Property->GetName();
				// PropertyClass is tested for null before IsChildOf is called on it. Object
				// properties that do not hold a component are dropped here.
				if (!Property->PropertyClass || !Property->PropertyClass->IsChildOf(UActorComponent::StaticClass()) || WrittenComponents.Contains(Name))
				{
					continue;
				}
				++Counts.Components;
				FString Source;
				// Source is only needed to make the call and is not read afterwards. The template
				// serves just the animation suffix, which copes with null.
				const UActorComponent* Template = ResolveComponentTemplate(&Blueprint, Name, Source, false);
				Out += FString::Printf(TEXT("- %s: %s [Inherited]%s\n"), *Name, *Property->PropertyClass->GetName(), *OverviewAnimationSuffix(Template));
			}
		}

		void WriteComponents()
		{
			Out += TEXT("### Components\n");
			// A Blueprint without a construction script still gets its inherited components listed
			// below.
			if (const USimpleConstructionScript* Script = Blueprint.SimpleConstructionScript)
			{
				for (const USCS_Node* Root : Script->GetRootNodes())
				{
					WriteComponentNode(Root, 0);
				}
			}
			WriteInheritedComponents();
			Out += TEXT("\n");
		}

		static FString OverviewEventList(const UEdGraph& Graph)
		{
			TArray<FString> Events;
			for (const UEdGraphNode* Node : Graph.Nodes)
			{
				if (const UK2Node_Event* Event = Cast<UK2Node_Event>(Node))
				{
					// UK2Node_CustomEvent derives from UK2Node_Event, so the one cast above
					// catches both kinds and the prefix tells them apart.
					const TCHAR* Prefix = Event->IsA<UK2Node_CustomEvent>() ? TEXT("Custom Event ") : TEXT("Event ");
					Events.Add(Prefix + Event->GetNodeTitle(ENodeTitleType::MenuTitle).ToString());
				}
			}
			// "(empty)" means that the graph has no event nodes; it may still hold other nodes.
			return Events.IsEmpty() ? FString(TEXT("(empty)")) : FString::Join(Events, TEXT(", "));
		}

		void WriteGraphs()
		{
			Out += TEXT("### Graphs\n");
			for (const UEdGraph* Graph : Blueprint.UbergraphPages)
			{
				if (Graph)
				{
					Out += TEXT("- ") + Graph->GetName() + TEXT(": ") + OverviewEventList(*Graph) + TEXT("\n");
				}
			}
			// The names were gathered while the earlier sections were written, so this line is
			// left out when no function was listed.
			if (!FunctionNames.IsEmpty())
			{
				Out += TEXT("- Functions: ") + FString::Join(FunctionNames, TEXT(", ")) + TEXT("\n");
			}
			if (!MacroNames.IsEmpty())
			{
				Out += TEXT("- Macros: ") + FString::Join(MacroNames, TEXT(", ")) + TEXT("\n");
			}
		}

		FOrlixAIModule& Module;
		UBlueprint& Blueprint;
		FString Out;
		FString PendingDispatcherLines;
		TArray<FString> FunctionNames;
		TArray<FString> MacroNames;
		/** Construction-script variable names, letter case ignored (FString keys of a TSet are). */
		TSet<FString> WrittenComponents;
		bool bRootWritten = false;
	};
}

bool FOrlixAIModule::HandleBlueprintOverview(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FOrlixAIGraphToolRequest Tool;
	// ResolveBlueprint runs only if the arguments were read. Both helpers receive OnComplete, and
	// this function sends nothing itself when one of them fails. It returns true on either path,
	// which tells the HTTP router that the request was handled.
	if (!Tool.ReadArguments(Request, OnComplete) || !Tool.ResolveBlueprint(OnComplete))
	{
		return true;
	}
	const FString& BlueprintText = Tool.BlueprintText;
	UBlueprint* Blueprint = Tool.Blueprint;

	FBlueprintOverviewWriter Writer(*this, *Blueprint);
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	// Write must run before the count fields below are set, because it is what fills
	// Writer.Counts.
	Data->SetStringField(TEXT("description"), Writer.Write());
	Data->SetStringField(TEXT("blueprint"), BlueprintText);
	Data->SetNumberField(TEXT("variable_count"), Writer.Counts.Variables);
	Data->SetNumberField(TEXT("function_count"), Writer.Counts.Functions);
	Data->SetNumberField(TEXT("macro_count"), Writer.Counts.Macros);
	Data->SetNumberField(TEXT("dispatcher_count"), Writer.Counts.Dispatchers);
	Data->SetNumberField(TEXT("interface_count"), Writer.Counts.Interfaces);
	Data->SetNumberField(TEXT("component_count"), Writer.Counts.Components);
	SendSuccess(OnComplete, Data);
	return true;
}
