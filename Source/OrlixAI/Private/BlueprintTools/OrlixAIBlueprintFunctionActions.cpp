// manage_blueprint's callable members: functions, macros, custom events, their parameters and event dispatchers.

#include "BlueprintTools/OrlixAIManageBlueprintActions.h"

#include "BlueprintTools/OrlixAIBlueprintBatch.h"
#include "EdGraph/EdGraph.h"
#include "EdGraphSchema_K2.h"
#include "Engine/Blueprint.h"
#include "K2Node_CustomEvent.h"
#include "K2Node_FunctionEntry.h"
#include "K2Node_FunctionResult.h"
#include "K2Node_Tunnel.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/Kismet2NameValidators.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAINameCheck.h"
#include "OrlixAIUtils.h"
#include "Server/OrlixAIRequestLimits.h"

namespace OrlixAIBlueprintFunctions
{
	/** Function flags a function entry carries. */
	constexpr int32 PureFunctionFlag = 0x10000000;
	constexpr int32 ConstFunctionFlag = 0x40000000;
	/** Function flags of a custom event's replication. */
	constexpr uint32 NetEventFlag = 0x40;
	constexpr uint32 ServerEventFlag = 0x200000;
	constexpr uint32 ClientEventFlag = 0x1000000;
	constexpr uint32 MulticastEventFlag = 0x4000;
	constexpr uint32 ReliableEventFlag = 0x80;
	// The highest of 32 bits, which does not fit a signed int32, hence the unsigned type of the
	// event flags.
	constexpr uint32 ValidatedEventFlag = 0x80000000;
	/** A dispatcher signature is callable, an event and public. */
	constexpr int32 DelegateSignatureFlags = 0x0C020000;

	// One requested parameter with its type already parsed but its name still raw text. The name
	// has to pass FailOnRefusedParameterName before AddPins makes a pin of it.
	struct FParameter
	{
		FString Name;
		FEdGraphPinType Type;
	};

	/**
	 * The usable entries of a parameter list; entries that are no object or whose type is refused are skipped
	 * and, when Warnings is given, named there with the reason.
	 */
	static TArray<FParameter> ReadParameters(const FJsonObject& Operation, const TCHAR* Field, TArray<FString>* Warnings)
	{
		TArray<FParameter> Parameters;
		const TArray<TSharedPtr<FJsonValue>>* Entries = nullptr;
		// An absent field, or one that is no array, means no parameters and gives no warning.
		if (!Operation.TryGetArrayField(Field, Entries))
		{
			return Parameters;
		}
		// Index is the position in the request's list, and the warnings quote it, so the caller
		// can find a skipped entry even after others were dropped.
		for (int32 Index = 0; Index < Entries->Num(); ++Index)
		{
			const TSharedPtr<FJsonObject>* Entry = nullptr;
			if (!(*Entries)[Index].IsValid() || !(*Entries)[Index]->TryGetObject(Entry))
			{
				if (Warnings)
				{
					Warnings->Add(FString::Printf(TEXT("%s[%d] skipped: not an object"), Field, Index));
				}
				continue;
			}
			// An empty name does not skip the entry here; it is passed on, and each caller
			// decides. AddEventDispatcher drops such entries, while the other callers fail on
			// them.
			const FString Name = OrlixAIBlueprintBatch::ReadString(**Entry, TEXT("name"));
			const FString TypeText = OrlixAIBlueprintBatch::ReadString(**Entry, TEXT("type"));
			FString TypeError;
			const FEdGraphPinType Type = OrlixAIUtils::ParsePinTypeString(TypeText, &TypeError);
			// The error text decides, not the returned type, which is filled in either way.
			if (!TypeError.IsEmpty())
			{
				if (Warnings)
				{
					Warnings->Add(FString::Printf(TEXT("%s[%d] '%s' skipped: %s"), Field, Index, *OrlixAIRequestLimits::Quote(Name), *TypeError));
				}
				continue;
			}
			Parameters.Add({Name, Type});
		}
		return Parameters;
	}

	/**
	 * Why a parameter name is refused: with a hidden character, empty, too long or with characters the engine's name
	 * check refuses (its message), or empty when the name may be used. A parameter may share a member's name.
	 */
	static FString WhyParameterNameIsRefused(const UBlueprint* Blueprint, const FString& Name)
	{
		if (const FString Hidden = OrlixAINameCheck::WhyNameIsRefused(Name, TEXT("parameter name")); !Hidden.IsEmpty())
		{
			return Hidden;
		}
		// The validator judges member names, so its verdict is filtered: only the three causes
		// that lie in the text itself count. With a variable 'Health' in the Blueprint, a
		// parameter 'Health' gets AlreadyInUse and is still accepted.
		const EValidatorResult Check = OrlixAIBlueprintBatch::CheckMemberName(Blueprint, Name);
		if (Check != EValidatorResult::EmptyName && Check != EValidatorResult::TooLong && Check != EValidatorResult::ContainsInvalidCharacters)
		{
			return FString();
		}
		return FString::Printf(TEXT("Invalid parameter name '%s': %s"), *OrlixAIRequestLimits::Quote(Name), *INameValidatorInterface::GetErrorText(Name, Check).ToString());
	}

	/** Fails the operation on the first parameter whose name is refused; checked before anything is created. */
	static bool FailOnRefusedParameterName(const UBlueprint* Blueprint, const TArray<FParameter>& Parameters, FJsonObject& Result)
	{
		// Stops at the first refusal, so the reply names one bad parameter even when there are
		// several. An empty list passes.
		for (const FParameter& Parameter : Parameters)
		{
			const FString Refusal = WhyParameterNameIsRefused(Blueprint, Parameter.Name);
			if (!Refusal.IsEmpty())
			{
				OrlixAIBlueprintBatch::Fail(Result, OrlixAIErrorCodes::InvalidName, Refusal);
				return true;
			}
		}
		return false;
	}

	// Warnings accompany a success: they tell what was left out of an operation that otherwise
	// went through. Without any, the field is not written at all.
	static void AddWarnings(FJsonObject& Result, const TArray<FString>& Warnings)
	{
		if (Warnings.IsEmpty())
		{
			return;
		}
		TArray<TSharedPtr<FJsonValue>> Values;
		for (const FString& Warning : Warnings)
		{
			Values.Add(MakeShared<FJsonValueString>(Warning));
		}
		Result.SetArrayField(TEXT("warnings"), Values);
	}

	static UEdGraph* FindGraphByName(const TArray<TObjectPtr<UEdGraph>>& Graphs, const FString& Name)
	{
		// Names compare as their texts do ignoring case; a text no name was ever made of names no graph.
		const FName Wanted(*Name, FNAME_Find);
		// FNAME_Find gives None for a text that is in no name table entry, and an empty text gives
		// None as well. Stopping here keeps such a text from being compared with the graphs.
		if (Wanted.IsNone())
		{
			return nullptr;
		}
		for (UEdGraph* Graph : Graphs)
		{
			if (Graph && Graph->GetFName() == Wanted)
			{
				return Graph;
			}
		}
		return nullptr;
	}

	// Gives the first node of the type in the graph's node order, or null. Null entries in Nodes
	// are harmless because Cast passes null through, but Graph itself must be valid.
	template <typename NodeType>
	static NodeType* FindFirstNode(const UEdGraph* Graph)
	{
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			if (NodeType* Typed = Cast<NodeType>(Node))
			{
				return Typed;
			}
		}
		return nullptr;
	}

	/**
	 * A macro's entry (bEntry) or exit tunnel. Only plain tunnels count: collapsed-graph and macro-instance
	 * nodes derive from the tunnel but are not the macro's own terminals.
	 */
	static UK2Node_Tunnel* FindMacroTunnel(const UEdGraph* Graph, bool bEntry)
	{
		const UK2Node_Tunnel* Entry = nullptr;
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			// Compares the exact class, where a Cast would also accept the derived nodes.
			if (!Node || Node->GetClass() != UK2Node_Tunnel::StaticClass())
			{
				continue;
			}
			UK2Node_Tunnel* Tunnel = static_cast<UK2Node_Tunnel*>(Node);
			// The entry is the first plain tunnel that can have outputs, because a macro's inputs
			// flow out of it into the body. When the exit is wanted, the entry is only remembered
			// and passed over.
			if (!Entry && Tunnel->bCanHaveOutputs)
			{
				if (bEntry)
				{
					return Tunnel;
				}
				Entry = Tunnel;
				continue;
			}
			// Does not depend on node order: if the exit stands first in the list, it fails the
			// output test above and is returned here before any entry has been seen.
			if (!bEntry && Tunnel != Entry && Tunnel->bCanHaveInputs)
			{
				return Tunnel;
			}
		}
		return nullptr;
	}

	// Direction is seen from the node, not from the function. An entry node hands its parameters
	// to the graph, so inputs are EGPD_Output pins on it, and outputs are EGPD_Input pins on the
	// result node or exit tunnel.
	static void AddPins(UK2Node_EditablePinBase* Node, const TArray<FParameter>& Parameters, EEdGraphPinDirection Direction)
	{
		for (const FParameter& Parameter : Parameters)
		{
			Node->CreateUserDefinedPin(FName(*Parameter.Name), Parameter.Type, Direction);
		}
	}

	/** The function graph, else the macro graph, of that name. */
	static UEdGraph* FindFunctionOrMacro(const UBlueprint* Blueprint, const FString& Name)
	{
		// When a function and a macro share a name, the function wins and the macro cannot be
		// reached through this lookup.
		UEdGraph* Graph = FindGraphByName(Blueprint->FunctionGraphs, Name);
		return Graph ? Graph : FindGraphByName(Blueprint->MacroGraphs, Name);
	}

	// Makes only the graph object with the K2 schema. The caller still has to give it its default
	// nodes and add it to the Blueprint's matching graph list, or lookups by name will not find
	// it.
	static UEdGraph* CreateK2Graph(UBlueprint* Blueprint, const FString& Name)
	{
		return FBlueprintEditorUtils::CreateNewGraph(Blueprint, FName(*Name), UEdGraph::StaticClass(), UEdGraphSchema_K2::StaticClass());
	}

	/** The name check every new member passes before it becomes an object name. */
	static bool IsUsableMemberName(const UBlueprint* Blueprint, const FString& Name)
	{
		// Only Ok passes, so a name that is in use, too long or malformed is refused here without
		// telling which.
		return OrlixAIBlueprintBatch::CheckMemberName(Blueprint, Name) == EValidatorResult::Ok;
	}

	/** The names of the Blueprint's custom events. */
	static void GatherCustomEventNames(const UBlueprint& Blueprint, TSet<FName>& OutNames)
	{
		// Collects from all graphs, not only the main event graph, because AddCustomEvent lets the
		// caller choose the graph.
		TArray<UEdGraph*> Graphs;
		Blueprint.GetAllGraphs(Graphs);
		for (const UEdGraph* Graph : Graphs)
		{
			for (const UEdGraphNode* Node : Graph->Nodes)
			{
				if (const UK2Node_CustomEvent* Event = Cast<UK2Node_CustomEvent>(Node))
				{
					OutNames.Add(Event->CustomFunctionName);
				}
			}
		}
	}

	/**
	 * Whether a custom event of the Blueprint already has the name. The validator knows events through the
	 * skeleton class, which does not have those placed since the last compile; the events are gathered once a run.
	 */
	static bool IsCustomEventName(const UBlueprint* Blueprint, const FName Name)
	{
		// Events added later in the same run are covered because AddCustomEvent reports them
		// through NoteMemberAdded.
		return OrlixAIBlueprintBatch::IsGatheredNameOfRun(Blueprint, Name, &GatherCustomEventNames);
	}
}

namespace OrlixAIManageBlueprintActions
{
	using namespace OrlixAIBlueprintBatch;
	using namespace OrlixAIBlueprintFunctions;

	// Every refusal comes before the function's nodes are built and the graph is listed, since
	// nothing here would take a half-made function back. Later steps only add to the new graph:
	// parameters, flags, access and category.
	bool AddFunction(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Name = ReadString(Operation, TEXT("name"));
		if (Name.IsEmpty())
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'name' field is required for add_function"));
		}
		if (FailOnRefusedName(Result, Name, TEXT("function name")))
		{
			return true;
		}
		// Tested apart from the general name check so that this clash gets its own error code. A
		// clash with another kind of member, such as a variable, ends as GRAPH_CREATE_FAILED
		// below.
		if (FindGraphByName(Blueprint->FunctionGraphs, Name))
		{
			return Fail(Result, TEXT("FUNCTION_ALREADY_EXISTS"), FString::Printf(TEXT("Function '%s' already exists"), *Name));
		}
		TArray<FString> Warnings;
		const TArray<FParameter> Inputs = ReadParameters(Operation, TEXT("inputs"), &Warnings);
		const TArray<FParameter> Outputs = ReadParameters(Operation, TEXT("outputs"), &Warnings);
		if (FailOnRefusedParameterName(Blueprint, Inputs, Result) || FailOnRefusedParameterName(Blueprint, Outputs, Result))
		{
			return true;
		}
		// The name is checked first, and CreateK2Graph is not called at all for one that fails.
		// Both cases leave Graph null and share one error.
		UEdGraph* Graph = IsUsableMemberName(Blueprint, Name) ? CreateK2Graph(Blueprint, Name) : nullptr;
		if (!Graph)
		{
			return Fail(Result, TEXT("GRAPH_CREATE_FAILED"), FString::Printf(TEXT("Could not create function graph '%s'"), *Name));
		}
		// What AddFunctionGraph does but marking the Blueprint structurally modified, which rebuilds its classes at a
		// cost that grows with its members: the batch does that once after the run of added members.
		FBlueprintEditorUtils::CreateFunctionGraph<UClass>(Blueprint, Graph, true, nullptr);
		// Listing the graph at once makes it visible to later operations of the batch: a second
		// add_function of the same name then ends in FUNCTION_ALREADY_EXISTS.
		Blueprint->FunctionGraphs.Add(Graph);
		// Child Blueprints may have variables of their own with this name, which the engine checks
		// against the new function here.
		FBlueprintEditorUtils::ValidateBlueprintChildVariables(Blueprint, Graph->GetFName());
		// The classes are not rebuilt until the run ends, so the name check has to be told of this
		// name directly.
		NoteMemberAdded(Blueprint, Graph->GetFName());

		UK2Node_FunctionEntry* Entry = FindFirstNode<UK2Node_FunctionEntry>(Graph);
		if (Entry)
		{
			AddPins(Entry, Inputs, EGPD_Output);
		}
		// Outputs are the result node's inputs: the node comes as the editor makes it for a function's first output.
		if (UK2Node_FunctionResult* ResultNode = Outputs.IsEmpty() ? nullptr : FBlueprintEditorUtils::FindOrCreateFunctionResultNode(Entry))
		{
			AddPins(ResultNode, Outputs, EGPD_Input);
		}

		const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
		if (ReadBool(Operation, TEXT("pure")))
		{
			Schema->AddExtraFunctionFlags(Graph, PureFunctionFlag);
		}
		if (ReadBool(Operation, TEXT("const")))
		{
			Schema->AddExtraFunctionFlags(Graph, ConstFunctionFlag);
		}
		// Any other text, 'Public' or an absent field included, leaves the entry as it was
		// created.
		const FString Access = ReadString(Operation, TEXT("access"));
		const bool bProtected = Access.Equals(TEXT("Protected"), ESearchCase::IgnoreCase);
		const bool bPrivate = Access.Equals(TEXT("Private"), ESearchCase::IgnoreCase);
		if (Entry && (bProtected || bPrivate))
		{
			// Access is kept in two places. The flags below are first cleared of all three access
			// bits and then given one, so the function never carries two kinds of access at once.
			Entry->MetaData.SetMetaData(bProtected ? FName(TEXT("BlueprintProtected")) : FName(TEXT("BlueprintPrivate")), FString(TEXT("true")));
			// The compiled function's access follows the entry's flags, so they must agree with the metadata.
			Entry->SetExtraFlags((Entry->GetExtraFlags() & ~(FUNC_Public | FUNC_Protected | FUNC_Private)) | (bProtected ? FUNC_Protected : FUNC_Private));
		}
		FString Category;
		// An absent field keeps the entry's default category, while a field that is present is
		// applied even when its text is empty.
		if (Entry && Operation.TryGetStringField(TEXT("category"), Category))
		{
			Entry->MetaData.Category = FText::FromString(Category);
		}
		Succeed(Result);
		// 'function' repeats the requested text; 'graph' is the name the graph object really has.
		Result.SetStringField(TEXT("function"), Name);
		Result.SetStringField(TEXT("graph"), Graph->GetName());
		AddWarnings(Result, Warnings);
		return false;
	}

	// The common body of RemoveFunction and RemoveMacro. bMacro selects the graph list, the error
	// codes and the result field together, so remove_function never touches a macro of the same
	// name, nor the other way round.
	static bool RemoveMemberGraph(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result, bool bMacro)
	{
		const FString Name = ReadString(Operation, TEXT("name"));
		if (Name.IsEmpty())
		{
			return Fail(Result, TEXT("MISSING_FIELD"), bMacro ? TEXT("'name' field is required for remove_macro") : TEXT("'name' field is required for remove_function"));
		}
		UEdGraph* Graph = FindGraphByName(bMacro ? Blueprint->MacroGraphs : Blueprint->FunctionGraphs, Name);
		if (!Graph)
		{
			return bMacro ? Fail(Result, TEXT("MACRO_NOT_FOUND"), FString::Printf(TEXT("Macro graph not found: %s"), *Name))
						  : Fail(Result, TEXT("FUNCTION_NOT_FOUND"), FString::Printf(TEXT("Function graph not found: %s"), *Name));
		}
		FBlueprintEditorUtils::RemoveGraph(Blueprint, Graph, EGraphRemoveFlags::Default);
		Succeed(Result);
		Result.SetStringField(bMacro ? TEXT("macro") : TEXT("function"), Name);
		return false;
	}

	bool RemoveFunction(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		return RemoveMemberGraph(Blueprint, Operation, Result, false);
	}

	bool RemoveMacro(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		return RemoveMemberGraph(Blueprint, Operation, Result, true);
	}

	// Checks in the same order as AddFunction, so a refusal adds no macro. Unlike a function's
	// result node, the exit tunnel is made with the graph, so outputs need no node created for
	// them.
	bool AddMacro(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Name = ReadString(Operation, TEXT("name"));
		if (Name.IsEmpty())
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'name' field is required for add_macro"));
		}
		if (FailOnRefusedName(Result, Name, TEXT("macro name")))
		{
			return true;
		}
		if (FindGraphByName(Blueprint->MacroGraphs, Name))
		{
			return Fail(Result, TEXT("MACRO_ALREADY_EXISTS"), FString::Printf(TEXT("Macro '%s' already exists"), *Name));
		}
		TArray<FString> Warnings;
		const TArray<FParameter> Inputs = ReadParameters(Operation, TEXT("inputs"), &Warnings);
		const TArray<FParameter> Outputs = ReadParameters(Operation, TEXT("outputs"), &Warnings);
		if (FailOnRefusedParameterName(Blueprint, Inputs, Result) || FailOnRefusedParameterName(Blueprint, Outputs, Result))
		{
			return true;
		}
		UEdGraph* Graph = IsUsableMemberName(Blueprint, Name) ? CreateK2Graph(Blueprint, Name) : nullptr;
		if (!Graph)
		{
			return Fail(Result, TEXT("GRAPH_CREATE_FAILED"), FString::Printf(TEXT("Could not create macro graph '%s'"), *Name));
		}
		// What AddMacroGraph does but marking the Blueprint structurally modified (see AddFunction).
		const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
		Schema->CreateDefaultNodesForGraph(*Graph);
		// Creates the entry and exit tunnels that FindMacroTunnel looks for below. It has to run
		// before the flags are set and the pins added, because both need those nodes to exist.
		Schema->CreateMacroGraphTerminators(*Graph, nullptr);
		Schema->AddExtraFunctionFlags(Graph, FUNC_BlueprintCallable | FUNC_BlueprintEvent);
		Schema->MarkFunctionEntryAsEditable(Graph, true);
		// Macros of a library are used from other Blueprints, and an object must be public to be
		// referenced from another package.
		if (Blueprint->BlueprintType == BPTYPE_MacroLibrary)
		{
			Graph->SetFlags(RF_Public);
		}
		// Records the Blueprint for undo before its list of macros changes.
		Blueprint->Modify();
		Blueprint->MacroGraphs.Add(Graph);
		NoteMemberAdded(Blueprint, Graph->GetFName());
		if (UK2Node_Tunnel* Entry = FindMacroTunnel(Graph, true))
		{
			AddPins(Entry, Inputs, EGPD_Output);
		}
		if (UK2Node_Tunnel* Exit = FindMacroTunnel(Graph, false))
		{
			AddPins(Exit, Outputs, EGPD_Input);
		}
		Succeed(Result);
		Result.SetStringField(TEXT("macro"), Name);
		Result.SetStringField(TEXT("graph"), Graph->GetName());
		AddWarnings(Result, Warnings);
		return false;
	}

	bool AddCustomEvent(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Name = ReadString(Operation, TEXT("name"));
		if (Name.IsEmpty())
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'name' field is required for add_custom_event"));
		}
		if (FailOnRefusedName(Result, Name, TEXT("event name")))
		{
			return true;
		}
		// An event whose name another member, function or event holds would never compile, and no action removes it.
		EValidatorResult NameCheck = CheckMemberName(Blueprint, Name);
		// The gathered names are consulted only when the validator found nothing. A hit is turned
		// into the validator's own verdict so that both cases share the error message below.
		if (NameCheck == EValidatorResult::Ok && IsCustomEventName(Blueprint, FName(*Name)))
		{
			NameCheck = EValidatorResult::AlreadyInUse;
		}
		if (NameCheck != EValidatorResult::Ok)
		{
			return Fail(Result, OrlixAIErrorCodes::InvalidName,
				FString::Printf(TEXT("Invalid event name '%s': %s"), *Name, *INameValidatorInterface::GetErrorText(Name, NameCheck).ToString()));
		}
		FString GraphText = ReadString(Operation, TEXT("graph"));
		if (GraphText.IsEmpty())
		{
			GraphText = TEXT("EventGraph");
		}
		// FindGraph gets the caller's text, or 'EventGraph' when the field is absent or empty.
		UEdGraph* Graph = OrlixAIUtils::FindGraph(Blueprint, GraphText);
		if (!Graph)
		{
			return Fail(Result, TEXT("GRAPH_NOT_FOUND"), FString::Printf(TEXT("Graph not found: %s"), *GraphText));
		}
		TArray<FString> Warnings;
		const TArray<FParameter> Params = ReadParameters(Operation, TEXT("params"), &Warnings);
		// The last check that can refuse: from Graph->Modify on, the operation runs through to
		// success.
		if (FailOnRefusedParameterName(Blueprint, Params, Result))
		{
			return true;
		}
		// Recorded before the node is added, so that undo brings back the graph's former node
		// list.
		Graph->Modify();
		UK2Node_CustomEvent* Event = NewObject<UK2Node_CustomEvent>(Graph);
		Event->CustomFunctionName = FName(*Name);
		Event->SetFlags(RF_Transactional);
		Event->CreateNewGuid();
		Event->PostPlacedNewNode();
		// The two false arguments add the node without treating it as a user's action and without
		// selecting it in an open editor.
		Graph->AddNode(Event, false, false);
		// The event's standard pins are made before AddPins appends the parameters below.
		Event->AllocateDefaultPins();
		// Without this, a second event of the same name in the same run would pass the gathered
		// check, which walks the graphs only once.
		NoteMemberAdded(Blueprint, Event->CustomFunctionName);

		AddPins(Event, Params, EGPD_Output);
		const FString Replication = ReadString(Operation, TEXT("replication"));
		// Each replicated kind needs the net flag plus the flag of its target: 'Server' sets 0x40
		// | 0x200000 = 0x200040. Case is ignored, and any other text leaves the event without
		// these flags.
		if (Replication.Equals(TEXT("Server"), ESearchCase::IgnoreCase))
		{
			Event->FunctionFlags |= NetEventFlag | ServerEventFlag;
		}
		else if (Replication.Equals(TEXT("Client"), ESearchCase::IgnoreCase))
		{
			Event->FunctionFlags |= NetEventFlag | ClientEventFlag;
		}
		else if (Replication.Equals(TEXT("NetMulticast"), ESearchCase::IgnoreCase))
		{
			Event->FunctionFlags |= NetEventFlag | MulticastEventFlag;
		}
		// Reliability and validation are added to whatever is set already, independently of the
		// replication choice.
		if (ReadBool(Operation, TEXT("reliable")))
		{
			Event->FunctionFlags |= ReliableEventFlag;
		}
		if (ReadBool(Operation, TEXT("with_validation")))
		{
			Event->FunctionFlags |= ValidatedEventFlag;
		}
		Succeed(Result);
		Result.SetStringField(TEXT("event"), Name);
		// The engine chose this object name; it differs from the event's name and identifies the
		// new node to the caller.
		Result.SetStringField(TEXT("node"), Event->GetName());
		AddWarnings(Result, Warnings);
		return false;
	}

	// Settles graph, type and name before any pin is made. Only 'output' or 'out' in any case
	// selects an output; every other direction, an absent one included, means an input.
	bool AddFunctionParam(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString FunctionName = ReadString(Operation, TEXT("function"));
		const FString ParamName = ReadString(Operation, TEXT("param_name"));
		const FString TypeText = ReadString(Operation, TEXT("type"));
		const FString Direction = ReadString(Operation, TEXT("direction"));
		UEdGraph* Graph = FindFunctionOrMacro(Blueprint, FunctionName);
		if (!Graph)
		{
			return Fail(Result, TEXT("FUNCTION_NOT_FOUND"), FString::Printf(TEXT("Function/macro '%s' not found"), *FunctionName));
		}
		FString TypeError;
		const FEdGraphPinType Type = OrlixAIUtils::ParsePinTypeString(TypeText, &TypeError);
		if (!TypeError.IsEmpty())
		{
			return Fail(Result, TEXT("INVALID_TYPE"), TypeError);
		}
		// Wraps the single parameter in a list so that it passes the same check as the lists of
		// the add operations.
		if (FailOnRefusedParameterName(Blueprint, TArray<FParameter>({FParameter{ParamName, Type}}), Result))
		{
			return true;
		}
		// FindFunctionOrMacro does not tell which list the graph came from, so membership decides
		// which kind of exit node to look for.
		const bool bMacro = Blueprint->MacroGraphs.Contains(Graph);
		if (Direction.Equals(TEXT("output"), ESearchCase::IgnoreCase) || Direction.Equals(TEXT("out"), ESearchCase::IgnoreCase))
		{
			UK2Node_EditablePinBase* Target = nullptr;
			if (bMacro)
			{
				Target = FindMacroTunnel(Graph, false);
			}
			else
			{
				// A function's first output brings its result node, reached from the entry when nothing else is, as the
				// editor makes it: an unreached result node returns nothing.
				Target = FBlueprintEditorUtils::FindOrCreateFunctionResultNode(FindFirstNode<UK2Node_FunctionEntry>(Graph));
			}
			// Null when a macro has no plain exit tunnel, or when no result node could be had for
			// the function.
			if (!Target)
			{
				return Fail(Result, TEXT("ENTRY_NODE_NOT_FOUND"), TEXT("No function entry node found"));
			}
			Target->CreateUserDefinedPin(FName(*ParamName), Type, EGPD_Input);
			Succeed(Result);
			Result.SetStringField(TEXT("direction"), TEXT("output"));
			Result.SetStringField(TEXT("param"), ParamName);
			Result.SetStringField(TEXT("function"), FunctionName);
			return false;
		}
		// Finding an entry node settles that this is a function. A macro begins with a tunnel
		// instead and falls through to the lookup below.
		if (UK2Node_FunctionEntry* Entry = FindFirstNode<UK2Node_FunctionEntry>(Graph))
		{
			Entry->CreateUserDefinedPin(FName(*ParamName), Type, EGPD_Output);
			Succeed(Result);
			Result.SetStringField(TEXT("direction"), TEXT("input"));
			Result.SetStringField(TEXT("param"), ParamName);
			Result.SetStringField(TEXT("function"), FunctionName);
			return false;
		}
		UK2Node_Tunnel* MacroEntry = FindMacroTunnel(Graph, true);
		if (!MacroEntry)
		{
			return Fail(Result, TEXT("ENTRY_NODE_NOT_FOUND"), TEXT("No function entry node found"));
		}
		MacroEntry->CreateUserDefinedPin(FName(*ParamName), Type, EGPD_Output);
		Succeed(Result);
		Result.SetStringField(TEXT("direction"), TEXT("input"));
		Result.SetStringField(TEXT("param"), ParamName);
		return false;
	}

	// Looks through all nodes with editable pins, which covers function entries, result nodes and
	// macro tunnels alike, so the caller gives no direction. One call removes one pin, from the
	// first node in graph order that has it.
	bool RemoveFunctionParam(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString FunctionName = ReadString(Operation, TEXT("function"));
		const FString ParamName = ReadString(Operation, TEXT("param_name"));
		UEdGraph* Graph = FindFunctionOrMacro(Blueprint, FunctionName);
		if (!Graph)
		{
			return Fail(Result, TEXT("FUNCTION_NOT_FOUND"), FString::Printf(TEXT("Function/macro '%s' not found"), *FunctionName));
		}
		// Compared as a name, so case does not matter: 'speed' removes the parameter 'Speed'.
		const FName PinName(*ParamName);
		for (UEdGraphNode* Node : Graph->Nodes)
		{
			UK2Node_EditablePinBase* Editable = Cast<UK2Node_EditablePinBase>(Node);
			// Only pins defined by the user are searched, which keeps the nodes' built-in pins,
			// such as execution, out of reach.
			const bool bHasPin = Editable && Editable->UserDefinedPins.ContainsByPredicate([&PinName](const TSharedPtr<FUserPinInfo>& Pin) {
				return Pin.IsValid() && Pin->PinName == PinName;
			});
			if (bHasPin)
			{
				// The method returns right after the removal and does not go on walking the nodes.
				Editable->RemoveUserDefinedPinByName(PinName);
				Succeed(Result);
				Result.SetStringField(TEXT("param"), ParamName);
				Result.SetStringField(TEXT("function"), FunctionName);
				return false;
			}
		}
		return Fail(Result, TEXT("PARAM_NOT_FOUND"), FString::Printf(TEXT("Parameter '%s' not found in '%s'"), *ParamName, *FunctionName));
	}

	// A dispatcher consists of two parts under one name: a member variable of multicast delegate
	// type, and a signature graph whose entry node holds the parameters. Both are made here, the
	// variable first.
	bool AddEventDispatcher(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Name = ReadString(Operation, TEXT("name"));
		if (Name.IsEmpty())
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'name' field is required for add_event_dispatcher"));
		}
		if (FailOnRefusedName(Result, Name, TEXT("event dispatcher name")))
		{
			return true;
		}
		// Unnamed entries are skipped; any other name the engine refuses fails the operation before anything is added.
		TArray<FString> Warnings;
		TArray<FParameter> Params = ReadParameters(Operation, TEXT("params"), &Warnings);
		// The difference between the two counts gives one warning for each dropped entry: with 3
		// entries of which 1 is unnamed, the count goes from 3 to 2 and the loop runs once.
		const int32 NamedCount = Params.Num();
		Params.RemoveAll([](const FParameter& Parameter) { return Parameter.Name.IsEmpty(); });
		for (int32 Skipped = Params.Num(); Skipped < NamedCount; ++Skipped)
		{
			Warnings.Add(TEXT("params entry skipped: empty name"));
		}
		// Comes after the unnamed entries are gone, because an empty name would otherwise fail the
		// whole operation.
		if (FailOnRefusedParameterName(Blueprint, Params, Result))
		{
			return true;
		}
		// What AddMemberVariable does but marking the Blueprint structurally modified (see AddFunction).
		if (CheckMemberName(Blueprint, Name) != EValidatorResult::Ok)
		{
			return Fail(Result, TEXT("DISPATCHER_ALREADY_EXISTS"), FString::Printf(TEXT("Event dispatcher '%s' already exists or could not be added"), *Name));
		}
		FEdGraphPinType DelegateType;
		DelegateType.PinCategory = UEdGraphSchema_K2::PC_MCDelegate;
		AddVariableDescription(Blueprint, FName(*Name), DelegateType, FString());
		// Noted before the graph is made, and the name is not checked again after this: it now
		// counts as taken, although the signature graph must carry the same one.
		NoteMemberAdded(Blueprint, FName(*Name));
		if (UEdGraph* Signature = CreateK2Graph(Blueprint, Name))
		{
			const UEdGraphSchema_K2* Schema = GetDefault<UEdGraphSchema_K2>();
			Signature->bEditable = false;
			// Default nodes and terminators come first, since the flags and the editable mark
			// apply to the entry node they create, and AddPins below needs it as well.
			Schema->CreateDefaultNodesForGraph(*Signature);
			Schema->CreateFunctionGraphTerminators(*Signature, static_cast<UClass*>(nullptr));
			Schema->AddExtraFunctionFlags(Signature, DelegateSignatureFlags);
			Schema->MarkFunctionEntryAsEditable(Signature, true);
			Blueprint->DelegateSignatureGraphs.Add(Signature);

			// Stays 0 when the signature has no entry node, so the reply reports the pins really
			// requested on a node and not the length of the list.
			int32 ParamsAdded = 0;
			if (UK2Node_FunctionEntry* Entry = FindFirstNode<UK2Node_FunctionEntry>(Signature))
			{
				AddPins(Entry, Params, EGPD_Output);
				ParamsAdded = Params.Num();
			}
			Result.SetNumberField(TEXT("params_added"), ParamsAdded);
		}
		Succeed(Result);
		Result.SetStringField(TEXT("dispatcher"), Name);
		AddWarnings(Result, Warnings);
		return false;
	}

	// Undoes both parts of AddEventDispatcher, the signature graph and the delegate variable.
	bool RemoveEventDispatcher(UBlueprint* Blueprint, const FJsonObject& Operation, FJsonObject& Result)
	{
		const FString Name = ReadString(Operation, TEXT("name"));
		if (Name.IsEmpty())
		{
			return Fail(Result, TEXT("MISSING_FIELD"), TEXT("'name' field is required for remove_event_dispatcher"));
		}
		// A dispatcher without a signature graph is no failure: the variable is removed in any
		// case.
		if (UEdGraph* Signature = FBlueprintEditorUtils::GetDelegateSignatureGraphByName(Blueprint, FName(*Name)))
		{
			// Taken off the list before RemoveGraph, so the Blueprint no longer refers to the
			// graph while it is being removed.
			Blueprint->DelegateSignatureGraphs.Remove(Signature);
			FBlueprintEditorUtils::RemoveGraph(Blueprint, Signature, EGraphRemoveFlags::Default);
		}
		FBlueprintEditorUtils::RemoveMemberVariable(Blueprint, FName(*Name));
		// Marked after both parts are gone, so the classes are rebuilt without the dispatcher.
		FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
		Succeed(Result);
		Result.SetStringField(TEXT("dispatcher"), Name);
		return false;
	}
}
