// The node insertion tool: one node found by its menu name, made, wired, placed, compiled and saved.

#include "OrlixAIModule.h"

#include "AnimationGraphSchema.h"
#include "Animation/AnimBlueprint.h"
#include "BlueprintActionDatabase.h"
#include "BlueprintDelegateNodeSpawner.h"
#include "BlueprintEventNodeSpawner.h"
#include "BlueprintFunctionNodeSpawner.h"
#include "BlueprintNodeSpawner.h"
#include "BlueprintVariableNodeSpawner.h"
#include "Components/ActorComponent.h"
#include "EdGraph/EdGraph.h"
#include "EdGraph/EdGraphNode.h"
#include "EdGraph/EdGraphPin.h"
#include "Engine/Blueprint.h"
#include "GraphTools/OrlixAIAnimSpawnerHelpers.h"
#include "GraphTools/OrlixAIGraphLinkSnapshot.h"
#include "GraphTools/OrlixAIGraphToolFrame.h"
#include "GraphTools/OrlixAIInsertNodeWiring.h"
#include "K2Node_MacroInstance.h"
#include "K2Node_VariableGet.h"
#include "Kismet2/BlueprintEditorUtils.h"
#include "Kismet2/CompilerResultsLog.h"
#include "Kismet2/KismetEditorUtilities.h"
#include "Logging/TokenizedMessage.h"
#include "OrlixAIBlueprintSave.h"
#include "OrlixAIErrorCodes.h"
#include "OrlixAILayout.h"
#include "OrlixAINameCheck.h"
#include "OrlixAIUtils.h"
#include "ScopedTransaction.h"
#include "UObject/UnrealType.h"
#include "Server/OrlixAIRequestLimits.h"
#include "Server/OrlixAIToolHints.h"

namespace
{
	/** The engine macro libraries searched after the spawners, in order. */
	const TCHAR* const InsertMacroLibraries[] = {
		TEXT("/Engine/EditorBlueprintResources/StandardMacros.StandardMacros"),
		TEXT("/Engine/EditorBlueprintResources/ActorMacros.ActorMacros"),
		TEXT("/Engine/EditorBlueprintResources/ActorComponentMacros.ActorComponentMacros"),
	};

	// Only the order of the tiers matters, together with the fact that 100 is the top: TInsertBest
	// compares them, the spawner walk stops at InsertScoreExact, and the handler weighs a macro's
	// score against a spawner's. A new tier must stay below InsertScoreExact and above 0, which
	// stands for no match.
	constexpr int32 InsertScoreExact = 100;
	constexpr int32 InsertScorePrefix = 60;
	constexpr int32 InsertScoreWord = 40;
	constexpr int32 InsertScoreKeyword = 25;

	/** The "node" text in the two forms names are compared in: lower-cased, and lower-cased without spaces. */
	struct FInsertNodeName
	{
		// Keeps the spaces, because InsertWordsContain splits this form into words.
		FString Lower;
		// Lets a name typed without spaces meet its spaced menu name: "ForEachLoop" and "For Each
		// Loop" differ in Lower but both give "foreachloop" here.
		FString Spaceless;

		explicit FInsertNodeName(const FString& Text)
			: Lower(Text.ToLower()), Spaceless(Text.ToLower().Replace(TEXT(" "), TEXT("")))
		{
		}

		// One matching form is enough, so neither the letter case nor the spaces of a request can
		// make it miss its menu name.
		bool Equals(const FInsertNodeName& Other) const
		{
			return Lower.Equals(Other.Lower, ESearchCase::IgnoreCase) || Spaceless.Equals(Other.Spaceless, ESearchCase::IgnoreCase);
		}

		// The direction matters: the menu name is the object and the request is the argument, so
		// "Print String" starts with "print" but not the other way round. An empty prefix would
		// match every name; HandleInsertNode refuses blank names before it builds a request.
		bool StartsWith(const FInsertNodeName& Prefix) const
		{
			return Lower.StartsWith(Prefix.Lower, ESearchCase::IgnoreCase) || Spaceless.StartsWith(Prefix.Spaceless, ESearchCase::IgnoreCase);
		}
	};

	// Compares whole words only: "string" is found in "print string", "str" is not. Since the text
	// is split at spaces, a Word that itself holds a space can never be found, so requests of
	// several words match by equality or prefix alone.
	bool InsertWordsContain(const FString& LowerText, const FString& Word)
	{
		TArray<FString> Words;
		LowerText.ParseIntoArray(Words, TEXT(" "), true);
		return Words.ContainsByPredicate([&Word](const FString& Each) { return Each.Equals(Word, ESearchCase::IgnoreCase); });
	}

	/** The score of a menu name against the request; 0 when it does not match. */
	int32 ScoreInsertMenuName(const FInsertNodeName& Request, const FString& MenuName, const FString& Keywords)
	{
		// The tests run from the strongest to the weakest and the first hit decides. For the
		// request "string", the menu name "String Length" scores 60 as a prefix and "Print String"
		// scores 40 as a word.
		const FInsertNodeName Candidate(MenuName);
		if (Candidate.Equals(Request))
		{
			return InsertScoreExact;
		}
		if (Candidate.StartsWith(Request))
		{
			return InsertScorePrefix;
		}
		if (InsertWordsContain(Candidate.Lower, Request.Lower))
		{
			return InsertScoreWord;
		}
		// The keywords are the last resort. They are split at spaces like the name, so the request
		// "log" scores 25 against the keywords "print log text", while "log text" scores 0.
		return InsertWordsContain(Keywords.ToLower(), Request.Lower) ? InsertScoreKeyword : 0;
	}

	/** The best match so far of one kind of source: the first of the highest score wins. */
	template <typename T>
	struct TInsertBest
	{
		T* Candidate = nullptr;
		int32 Score = 0;
		FString Name;

		void Offer(T* InCandidate, int32 InScore, const FString& InName)
		{
			// The strict comparison does two jobs: a tie keeps the earlier candidate, and a score
			// of 0 is never taken because Score starts at 0. Candidate is therefore null exactly
			// when nothing matched, which the handler relies on.
			if (InScore > Score)
			{
				Candidate = InCandidate;
				Score = InScore;
				Name = InName;
			}
		}
	};

	/** Everything the spawner walk learns about the request. */
	struct FInsertSpawnerSearch
	{
		// The spawner to invoke. The other two members matter only while its Candidate is null,
		// when SendInsertNotFound turns them into an explanation.
		TInsertBest<UBlueprintNodeSpawner> Best;
		/** An animation graph refused a node of exactly the requested name because it is impure. */
		bool bImpureMatch = false;
		/** The first refusal of a name-matching animation asset built for another skeleton. */
		FString SkeletonError;
	};

	// Prefers the skeleton class, which carries the Blueprint's declared members without needing a
	// full compile, and falls back to the generated class. The result can be null, so both callers
	// test it.
	UClass* InsertSelfClass(const UBlueprint* Blueprint)
	{
		return Blueprint->SkeletonGeneratedClass ? Blueprint->SkeletonGeneratedClass.Get() : Blueprint->GeneratedClass.Get();
	}

	/**
	 * An event is offered only to Blueprints of its class or a class below it: "Event BeginPlay" of a component is no
	 * match in an actor's graph, as the editor's menu does not offer it there.
	 */
	bool IsInsertEventAdmitted(const UBlueprintNodeSpawner* Spawner, const UBlueprint* Blueprint)
	{
		// A spawner that is no event spawner, or one that reports no function, has no owning class
		// to compare and passes. The other filters of SearchInsertSpawners still apply to it.
		const UBlueprintEventNodeSpawner* EventSpawner = Cast<UBlueprintEventNodeSpawner>(Spawner);
		const UFunction* Function = EventSpawner ? EventSpawner->GetEventFunction() : nullptr;
		if (!Function)
		{
			return true;
		}
		// A Blueprint with neither class is refused every event that has a function, as nothing
		// proves that it inherits the function.
		const UClass* SelfClass = InsertSelfClass(Blueprint);
		return SelfClass && SelfClass->IsChildOf(Function->GetOwnerClass());
	}

	/** The class whose member (variable, function or dispatcher) the spawner's node uses; null for any other node. */
	const UClass* InsertMemberOwnerClass(const UBlueprintNodeSpawner* Spawner)
	{
		if (const UBlueprintVariableNodeSpawner* Variable = Cast<UBlueprintVariableNodeSpawner>(Spawner))
		{
			const FProperty* Property = Variable->GetVarProperty();
			return Property ? Property->GetOwnerClass() : nullptr;
		}
		if (const UBlueprintFunctionNodeSpawner* FunctionSpawner = Cast<UBlueprintFunctionNodeSpawner>(Spawner))
		{
			const UFunction* Function = FunctionSpawner->GetFunction();
			return Function ? Function->GetOwnerClass() : nullptr;
		}
		if (const UBlueprintDelegateNodeSpawner* Delegate = Cast<UBlueprintDelegateNodeSpawner>(Spawner))
		{
			const FMulticastDelegateProperty* Property = Delegate->GetDelegateProperty();
			return Property ? Property->GetOwnerClass() : nullptr;
		}
		return nullptr;
	}

	/**
	 * A member of a Blueprint's class is offered only to that Blueprint and the Blueprints derived from it. The
	 * action database holds the members of every Blueprint that happens to be loaded; another Blueprint's
	 * variable would be a member this Blueprint does not have.
	 */
	bool IsInsertMemberOfTarget(const UBlueprintNodeSpawner* Spawner, const UBlueprint* Blueprint)
	{
		// A member of a native class has no owning Blueprint and passes here, as does a spawner
		// that uses no member at all. Only members declared in some Blueprint are checked against
		// the parent chain.
		const UClass* Owner = InsertMemberOwnerClass(Spawner);
		const UBlueprint* OwnerBlueprint = Owner ? UBlueprint::GetBlueprintFromClass(Owner) : nullptr;
		if (!OwnerBlueprint)
		{
			return true;
		}
		// Walks from the Blueprint up through its parent Blueprints and ends at the first native
		// parent, for which GetBlueprintFromClass gives null. If BP_Child derives from BP_Base, a
		// variable of BP_Base is admitted in BP_Child, but one of BP_Child is not admitted in
		// BP_Base. Chain holds the Blueprints already visited, so a parent link that loops back
		// ends the walk instead of running forever.
		TArray<const UBlueprint*, TInlineAllocator<8>> Chain;
		for (const UBlueprint* Current = Blueprint; Current && !Chain.Contains(Current); Current = UBlueprint::GetBlueprintFromClass(Current->ParentClass.Get()))
		{
			if (Current == OwnerBlueprint)
			{
				return true;
			}
			Chain.Add(Current);
		}
		return false;
	}

	// With a class filter only function spawners can pass; events, variables and macros of the
	// database have no function here and fail. The filter is a part of the class name, case
	// ignored, so "Actor" admits functions of Actor and of ActorComponent alike.
	bool PassesInsertClassFilter(const UBlueprintNodeSpawner* Spawner, const FString& ClassFilter)
	{
		const UBlueprintFunctionNodeSpawner* FunctionSpawner = Cast<UBlueprintFunctionNodeSpawner>(Spawner);
		const UFunction* Function = FunctionSpawner ? FunctionSpawner->GetFunction() : nullptr;
		const UClass* Owner = Function ? Function->GetOwnerClass() : nullptr;
		return Owner && Owner->GetName().Contains(ClassFilter, ESearchCase::IgnoreCase);
	}

	// Walks the whole action database and offers each spawner that survives the filters to
	// Search.Best. The filters run in a deliberate sequence: those that need no menu name come
	// first, the animation graph checks next since they also record reasons for a refusal, and the
	// class filter last. A spawner dropped by the class filter can thus still have left a reason
	// behind.
	void SearchInsertSpawners(const FInsertNodeName& Request, const FString& ClassFilter, const UBlueprint* Blueprint, bool bAnimGraph,
		const UAnimBlueprint* AnimBlueprint, FInsertSpawnerSearch& Search)
	{
		for (const TPair<FObjectKey, FBlueprintActionDatabase::FActionList>& Entry : FBlueprintActionDatabase::Get().GetAllActions())
		{
			for (UBlueprintNodeSpawner* Spawner : Entry.Value)
			{
				if (!Spawner || !IsInsertEventAdmitted(Spawner, Blueprint) || !IsInsertMemberOfTarget(Spawner, Blueprint))
				{
					continue;
				}
				const bool bAnimSpawner = AnimSpawnerHelpers::IsAnimNodeSpawner(Spawner);
				// Animation nodes belong in animation graphs alone, so any other graph passes over
				// them before their menu name is asked for.
				if (!bAnimGraph && bAnimSpawner)
				{
					continue;
				}
				// Has the spawner fill in its menu name and keywords if it has not done so yet,
				// which is why the checks that can do without them come earlier.
				const FBlueprintActionUiSpec& UiSpec = Spawner->PrimeDefaultUiSpec();
				const FString MenuName = UiSpec.MenuName.ToString();
				if (bAnimGraph && !bAnimSpawner && !AnimSpawnerHelpers::IsPureK2Spawner(Spawner))
				{
					// Never placed here; remembered only to explain the refusal.
					Search.bImpureMatch |= !MenuName.IsEmpty() && FInsertNodeName(MenuName).Equals(Request);
					continue;
				}
				if (MenuName.IsEmpty())
				{
					continue;
				}
				if (bAnimGraph)
				{
					// An animation asset built for an incompatible skeleton is left out of the
					// scoring entirely, so even an exact name cannot select it.
					bool bIsAnimAsset = false;
					const FAssetData AssetData = AnimSpawnerHelpers::GetAnimAssetDataFromSpawner(Spawner, bIsAnimAsset);
					FString Refusal;
					if (bIsAnimAsset && !AnimSpawnerHelpers::CheckSkeletonCompatible(AnimBlueprint, AssetData, Refusal))
					{
						const FInsertNodeName Candidate(MenuName);
						// Deliberately wider than the scoring: the request need only occur
						// somewhere in the name. "walk" is contained in "Play 'Walk_Fwd'" although
						// no whole word equals it, so the reply can still explain why that asset
						// was not offered. Only the first refusal is kept.
						if (Search.SkeletonError.IsEmpty() && (Candidate.Equals(Request) || Candidate.Lower.Contains(Request.Lower, ESearchCase::IgnoreCase)))
						{
							Search.SkeletonError = Refusal;
						}
						continue;
					}
				}
				if (!ClassFilter.IsEmpty() && !PassesInsertClassFilter(Spawner, ClassFilter))
				{
					continue;
				}
				Search.Best.Offer(Spawner, ScoreInsertMenuName(Request, MenuName, UiSpec.Keywords.ToString()), MenuName);
				// Nothing can beat an exact match and a tie would not replace it, so the walk may
				// end early. The reasons for refusal may then be incomplete, but they are read
				// only when no candidate was found.
				if (Search.Best.Score == InsertScoreExact)
				{
					return;
				}
			}
		}
	}

	// Scores the macro graphs by their object names, as equal or as a prefix only, without the
	// word and keyword tiers. Libraries are visited in the order of InsertMacroLibraries, so the
	// earlier library keeps a tie.
	TInsertBest<UEdGraph> SearchInsertMacros(const FInsertNodeName& Request)
	{
		TInsertBest<UEdGraph> Best;
		for (const TCHAR* LibraryPath : InsertMacroLibraries)
		{
			// Loads the library if it is not in memory yet. The flags keep a missing library
			// quiet, and it is then skipped rather than failing the request.
			const UBlueprint* Library = LoadObject<UBlueprint>(nullptr, LibraryPath, nullptr, LOAD_NoWarn | LOAD_Quiet);
			if (!Library)
			{
				continue;
			}
			for (UEdGraph* MacroGraph : Library->MacroGraphs)
			{
				if (!MacroGraph)
				{
					continue;
				}
				const FInsertNodeName Candidate(MacroGraph->GetName());
				Best.Offer(MacroGraph, Candidate.Equals(Request) ? InsertScoreExact : Candidate.StartsWith(Request) ? InsertScorePrefix : 0, MacroGraph->GetName());
			}
		}
		return Best;
	}

	/** A member variable of the Blueprint named by the "node" text ("Get bIsInAir", "bisinair", "b Is In Air", or the title's
	 *  "Is in Air"); empty when none. */
	FString ResolveInsertGetterVariable(const UBlueprint* Blueprint, const FString& NodeText, bool bComponents)
	{
		const UClass* SelfClass = InsertSelfClass(Blueprint);
		FString Wanted = NodeText.TrimStartAndEnd();
		// Only "get" followed by a space is removed: "Get Health" looks for "health", while
		// "GetHealth" looks for a variable whose squeezed name is "gethealth".
		if (Wanted.StartsWith(TEXT("get "), ESearchCase::IgnoreCase))
		{
			Wanted.RightChopInline(4);
		}
		Wanted = Wanted.ToLower().Replace(TEXT(" "), TEXT(""));
		if (!SelfClass || Wanted.IsEmpty())
		{
			return FString();
		}
		// The iterator also visits inherited properties, so variables and components of parent
		// classes are found too.
		for (TFieldIterator<FProperty> It(SelfClass); It; ++It)
		{
			const FObjectProperty* ObjectProperty = CastField<FObjectProperty>(*It);
			// True only for an object property whose class is an actor component. Comparing it
			// with bComponents splits the properties into two halves, so the two wrappers below
			// never return the same property.
			const bool bComponent = ObjectProperty && ObjectProperty->PropertyClass && ObjectProperty->PropertyClass->IsChildOf(UActorComponent::StaticClass());
			const auto Squeezed = [](const FString& Name) { return Name.ToLower().Replace(TEXT(" "), TEXT("")); };
			// The internal name and the display name are both squeezed like the request. The
			// internal name is returned whichever of them matched, because the variable reference
			// is made from it.
			if (bComponent == bComponents && (Squeezed(It->GetName()) == Wanted || Squeezed(It->GetDisplayNameText().ToString()) == Wanted))
			{
				return It->GetName();
			}
		}
		return FString();
	}

	FString ResolveComponentGetterVariable(const UBlueprint* Blueprint, const FString& NodeText)
	{
		return ResolveInsertGetterVariable(Blueprint, NodeText, true);
	}

	FString ResolveMemberVariableGetter(const UBlueprint* Blueprint, const FString& NodeText)
	{
		return ResolveInsertGetterVariable(Blueprint, NodeText, false);
	}

	/** Adds a node made here the way a menu does: not a user action, not selected; GUID, placement step, pins. */
	void AddInsertedNode(UEdGraph* Graph, UEdGraphNode* Node)
	{
		Graph->AddNode(Node, false, false);
		Node->CreateNewGuid();
		Node->PostPlacedNewNode();
		// The pins are built from what the node refers to, so a caller must set the macro graph or
		// the variable reference before it calls this method; set afterwards, the node would have
		// been given its pins without it.
		Node->AllocateDefaultPins();
	}

	// Optional fields are written only when they say something, so a missing "hidden" or "pose"
	// means false. Hidden pins are listed too, marked as such, rather than left out.
	TSharedRef<FJsonObject> DescribeInsertedPin(const UEdGraphPin& Pin)
	{
		TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
		Entry->SetStringField(TEXT("name"), Pin.PinName.ToString());
		Entry->SetStringField(TEXT("direction"), Pin.Direction == EGPD_Input ? TEXT("input") : TEXT("output"));
		Entry->SetStringField(TEXT("category"), Pin.PinType.PinCategory.ToString());
		if (!Pin.PinType.PinSubCategory.IsNone())
		{
			Entry->SetStringField(TEXT("subcategory"), Pin.PinType.PinSubCategory.ToString());
		}
		if (const UObject* SubCategoryObject = Pin.PinType.PinSubCategoryObject.Get())
		{
			Entry->SetStringField(TEXT("subcategory_object"), SubCategoryObject->GetName());
		}
		// The space is told apart because local and component space poses do not link directly; a
		// caller needs it to pick a matching pin or a conversion node.
		if (UAnimationGraphSchema::IsPosePin(Pin.PinType))
		{
			Entry->SetBoolField(TEXT("pose"), true);
			Entry->SetStringField(TEXT("pose_space"), UAnimationGraphSchema::IsComponentSpacePosePin(Pin.PinType) ? TEXT("component") : TEXT("local"));
		}
		if (!Pin.DefaultValue.IsEmpty())
		{
			Entry->SetStringField(TEXT("default"), Pin.DefaultValue);
		}
		if (Pin.bHidden)
		{
			Entry->SetBoolField(TEXT("hidden"), true);
		}
		return Entry;
	}

	/** Where to read the Animation Blueprint's target skeleton: its overview, which only the agent can read. */
	FString InsertSkeletonHint()
	{
		const TCHAR* const Overview = OrlixAIToolHints::BlueprintOverview.Get();
		// Tests the first character of the text, so an empty tool name gives the shorter sentence
		// instead of one that ends in "in .".
		return *Overview ? FString::Printf(TEXT("Check the Animation Blueprint's target skeleton in %s."), Overview)
						 : FString(TEXT("Check the Animation Blueprint's target skeleton."));
	}

	/** Answers the request that found nothing to insert, with the most telling reason. */
	void SendInsertNotFound(const FHttpResultCallback& OnComplete, const FInsertSpawnerSearch& Search, const FString& NodeText, const FString& ClassFilter, bool bAnimGraph)
	{
		// A skeleton refusal outranks an impure match, and both outrank the plain "no match". Both
		// reasons are recorded only while searching for an animation graph, so other graphs go
		// straight to the last reply.
		if (!Search.SkeletonError.IsEmpty())
		{
			FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::SkeletonMismatch, Search.SkeletonError,
				{TEXT("Use search_assets to find an animation asset built for the compatible skeleton."),
					InsertSkeletonHint()});
			return;
		}
		if (bAnimGraph && Search.bImpureMatch)
		{
			FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::SchemaMismatch,
				FString::Printf(TEXT("'%s' is an impure (exec) node, which is not legal in an animation graph \u2014 pure getters/functions are."), *NodeText),
				{TEXT("Anim graphs are pose-flow data graphs: they accept pure data nodes (variable getters, pure functions, struct breaks) and anim pose nodes, but not exec nodes."),
					TEXT("If you need a value here, use a pure node (e.g. a variable Get, or a pure KismetMathLibrary function like \"NOT Boolean\").")});
			return;
		}
		const FString ClassNote = ClassFilter.IsEmpty() ? FString() : FString::Printf(TEXT(" (class filter '%s')"), *ClassFilter);
		const FString Message = FString::Printf(TEXT("No spawnable node matches '%s'%s%s."), *NodeText, *ClassNote, bAnimGraph ? TEXT(" in this animation graph") : TEXT(""));
		if (bAnimGraph)
		{
			FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::NodeNotFound, Message,
				{TEXT("This is an animation graph. Use anim node menu names like \"Blend\", \"Two Way Blend\", \"Layered blend per bone\", \"State Machine\", \"Slot 'DefaultSlot'\", or \"Play 'AssetName'\" for an asset player."),
					TEXT("Pure data nodes are also legal here (a variable Get, a pure function like \"NOT Boolean\"); impure (exec) nodes are not."),
					TEXT("Run search_nodes with this blueprint+graph to list the nodes available here.")});
			return;
		}
		FOrlixAIModule::SendError(OnComplete, OrlixAIErrorCodes::NodeNotFound, Message,
			{TEXT("Try search_nodes to find the exact menu name first."), TEXT("For a class member, pass the class filter, e.g. {\"node\":\"GetActorLocation\",\"class\":\"Actor\"}.")});
	}
}

// Runs in stages: read and check the arguments, find the Blueprint and graph, search, and only
// then edit, wire, lay out, compile, save and reply. It returns true on every path, errors
// included, because the return value says the request was handled while the outcome travels
// through OnComplete.
bool FOrlixAIModule::HandleInsertNode(const FHttpServerRequest& Request, const FHttpResultCallback& OnComplete)
{
	FOrlixAIGraphToolRequest Tool;
	Tool.Args = ParseRequestBody(Request);
	if (!Tool.Args.IsValid())
	{
		SendError(OnComplete, OrlixAIErrorCodes::InvalidJson, TEXT("Could not parse request body"));
		return true;
	}
	const FJsonObject& Args = *Tool.Args;
	// The type is tested first because TryGetStringField also converts other values: {"blueprint":
	// 5} would otherwise be read as the text "5". The "node" argument is checked the same way.
	if (!Args.HasTypedField<EJson::String>(TEXT("blueprint")) || !Args.TryGetStringField(TEXT("blueprint"), Tool.BlueprintText) || Tool.BlueprintText.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'blueprint' field is required"));
		return true;
	}
	FString NodeText;
	if (!Args.HasTypedField<EJson::String>(TEXT("node")) || !Args.TryGetStringField(TEXT("node"), NodeText) || NodeText.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'node' field is required (the node's menu name, e.g. \"ForEachLoop\", \"Branch\", \"Print String\")"));
		return true;
	}
	// Every menu name begins with and contains the empty text, so a blank name would match whatever came first.
	if (NodeText.TrimStartAndEnd().IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::MissingField, TEXT("'node' holds only white space; give the node's menu name, e.g. \"Branch\""));
		return true;
	}
	// The check returns the reason for a refusal, or an empty text when the name is acceptable.
	if (const FString Hidden = OrlixAINameCheck::WhyHiddenCharacterIsRefused(NodeText, TEXT("node name")); !Hidden.IsEmpty())
	{
		SendError(OnComplete, OrlixAIErrorCodes::InvalidName, Hidden);
		return true;
	}
	// The remaining arguments are optional, so the results of these reads are ignored and an
	// absent one keeps its empty or false default. GraphText and Blueprint must both be set before
	// ResolveGraph, which takes them from Tool.
	Args.TryGetStringField(TEXT("graph"), Tool.GraphText);
	FString ClassFilter;
	Args.TryGetStringField(TEXT("class"), ClassFilter);
	bool bAutoLayout = false;
	Args.TryGetBoolField(TEXT("auto_layout"), bAutoLayout);

	Tool.Blueprint = OrlixAIUtils::FindBlueprint(Tool.BlueprintText);
	if (!Tool.Blueprint)
	{
		SendError(OnComplete, OrlixAIErrorCodes::BlueprintNotFound, FString::Printf(TEXT("Blueprint not found: %s"), *Tool.BlueprintText),
			{TEXT("Use search_assets to find the correct asset path")});
		return true;
	}
	// ResolveGraph has already sent its error when it returns false; another reply here would
	// answer the request twice.
	if (!Tool.ResolveGraph(OnComplete, false))
	{
		return true;
	}
	UBlueprint* Blueprint = Tool.Blueprint;
	UEdGraph* Graph = Tool.Graph;
	const bool bAnimGraph = AnimSpawnerHelpers::IsAnimNodeGraph(Graph);
	const UAnimBlueprint* AnimBlueprint = bAnimGraph ? Cast<UAnimBlueprint>(Blueprint) : nullptr;

	const FInsertNodeName RequestName(NodeText);
	FInsertSpawnerSearch Search;
	SearchInsertSpawners(RequestName, ClassFilter, Blueprint, bAnimGraph, AnimBlueprint, Search);
	// The macros are searched even when a spawner matched exactly, since a macro of the same score
	// takes precedence below. Animation graphs get an empty result, which can never be chosen.
	const TInsertBest<UEdGraph> Macro = bAnimGraph ? TInsertBest<UEdGraph>() : SearchInsertMacros(RequestName);
	FString GetterVariable;
	// A getter is tried only when neither search found anything. Components are asked before other
	// variables, so a component wins when both would answer to the same squeezed name.
	if (!Macro.Candidate && !Search.Best.Candidate)
	{
		GetterVariable = ResolveComponentGetterVariable(Blueprint, NodeText);
		if (GetterVariable.IsEmpty())
		{
			GetterVariable = ResolveMemberVariableGetter(Blueprint, NodeText);
		}
		if (GetterVariable.IsEmpty())
		{
			SendInsertNotFound(OnComplete, Search, NodeText, ClassFilter, bAnimGraph);
			return true;
		}
	}

	// Opened only once something to insert is certain, so a request that finds nothing leaves no
	// undo entry. It stays open until the method returns and so gathers the insertion, wiring and
	// layout into one undo step; both Modify calls must come before the first change to record the
	// earlier state.
	FScopedTransaction Transaction(NSLOCTEXT("OrlixAI", "InsertNode", "Orlix: Insert Node"));
	Graph->Modify();
	Blueprint->Modify();

	UEdGraphNode* Node = nullptr;
	FString MatchedName;
	// An event the Blueprint already implements comes back from its spawner; it stays where the user put it.
	bool bMadeHere = true;
	// A macro wins a tie. A macro prefix match of 60 beats a spawner's word match of 40 but loses
	// to an exact spawner at 100, and with no spawner at all the score to beat is 0.
	if (Macro.Candidate && Macro.Score >= Search.Best.Score)
	{
		UK2Node_MacroInstance* MacroNode = NewObject<UK2Node_MacroInstance>(Graph);
		MacroNode->SetMacroGraph(Macro.Candidate);
		AddInsertedNode(Graph, MacroNode);
		Node = MacroNode;
		MatchedName = Macro.Name;
	}
	else if (Search.Best.Candidate)
	{
		MatchedName = Search.Best.Name;
		const int32 NodeCountBefore = Graph->Nodes.Num();
		// The origin is only a provisional position; PlaceNewNodes moves a node made here further
		// down.
		Node = Search.Best.Candidate->Invoke(Graph, IBlueprintNodeBinder::FBindingSet(), FVector2D(0.0, 0.0));
		if (!Node)
		{
			SendError(OnComplete, OrlixAIErrorCodes::SpawnFailed, FString::Printf(TEXT("Matched '%s' but the node spawner produced no node."), *MatchedName),
				{TEXT("This node may require a context that isn't available in this graph.")});
			return true;
		}
		// Both conditions are needed. If the graph held 12 nodes and an existing event came back,
		// it still holds 12, so the event does not count as new even when it happens to be last in
		// the list.
		bMadeHere = Graph->Nodes.Num() > NodeCountBefore && Graph->Nodes.Last() == Node;
	}
	else
	{
		// Reached only when both searches came back empty, and then GetterVariable holds a name,
		// since an empty one has already ended the request.
		UK2Node_VariableGet* Getter = NewObject<UK2Node_VariableGet>(Graph);
		const FName VariableName(*GetterVariable);
		// The GUID lets the reference follow a Blueprint variable that is renamed later. A native
		// property has none and is found by its name alone.
		Getter->VariableReference.SetSelfMember(VariableName, FBlueprintEditorUtils::FindMemberVariableGuidByName(Blueprint, VariableName));
		AddInsertedNode(Graph, Getter);
		Node = Getter;
		MatchedName = FString::Printf(TEXT("Get %s"), *GetterVariable);
	}

	// A single-link pin the wiring reaches gives up its old link to the new one, and a link between two types may
	// need a conversion node the schema makes: the reply names each link lost and each node made.
	const FOrlixAIGraphLinkSnapshot LinksBefore(*Graph);
	// Taken after the insertion, so the inserted node counts as existing and only nodes added by
	// the wiring end up in "created_nodes".
	TSet<UEdGraphNode*> NodesBeforeWiring;
	for (UEdGraphNode* Existing : Graph->Nodes)
	{
		NodesBeforeWiring.Add(Existing);
	}
	FString ConnectFromResult;
	FString ConnectToResult;
	// Wiring is best effort: a link that cannot be made yields a sentence for the reply, and the
	// node stays inserted. A value that is not a JSON object is treated as absent.
	if (Args.HasTypedField<EJson::Object>(TEXT("connect_from")))
	{
		ConnectFromResult = OrlixAIInsertNodeWiring::ConnectFrom(Graph, Node, *Args.GetObjectField(TEXT("connect_from")));
	}
	if (Args.HasTypedField<EJson::Object>(TEXT("connect_to")))
	{
		ConnectToResult = OrlixAIInsertNodeWiring::ConnectTo(Graph, Node, *Args.GetObjectField(TEXT("connect_to")));
	}
	// Compared only after both connections, so one list covers the links lost to either of them.
	const TArray<TPair<FString, FString>> BrokenLinks = LinksBefore.FindBrokenLinks();
	TArray<UEdGraphNode*> MadeByWiring;
	for (UEdGraphNode* Each : Graph->Nodes)
	{
		if (Each && !NodesBeforeWiring.Contains(Each))
		{
			MadeByWiring.Add(Each);
		}
	}

	// An event that was already in the graph is not placed anew. Unanchored then stays empty, and
	// the call that records it still runs.
	const TSet<UEdGraphNode*> NewNodes = {Node};
	TSet<UEdGraphNode*> Unanchored;
	if (bMadeHere)
	{
		FOrlixAILayout::PlaceNewNodes(Graph, NewNodes, &Unanchored, false);
	}
	RecordUnanchoredSpawns(Tool.BlueprintText, Unanchored);
	if (bAutoLayout)
	{
		// The formatting may move existing nodes of the new node's component: one undo must put them back.
		for (UEdGraphNode* Moved : FOrlixAILayout::ExpandToSubgraph(NewNodes))
		{
			Moved->Modify();
		}
		FOrlixAILayout::FormatNodes(Graph, NewNodes, false, false);
	}
	// Comes after the placement and formatting above, when the inserted node has already been
	// moved from its provisional position.
	PlaceNodesMadeByWiring(MadeByWiring);

	// The compile fills Results and sets the Blueprint's Status, both read below. Its outcome does
	// not hold back the save: a Blueprint with compile errors is saved too and reported through
	// "compile_success", whereas a failed save ends the request with an error.
	FBlueprintEditorUtils::MarkBlueprintAsStructurallyModified(Blueprint);
	FCompilerResultsLog Results(true);
	FKismetEditorUtilities::CompileBlueprint(Blueprint, EBlueprintCompileOptions::None, &Results);
	if (FString SaveError; !AutoSaveBlueprint(Blueprint, SaveError))
	{
		SendUnsavedChangeError(OnComplete, SaveError);
		return true;
	}

	// Read only now, after wiring and compiling, because either can change a node's pins; the
	// reply should list the ones a later call will find.
	TArray<TSharedPtr<FJsonValue>> Pins;
	for (const UEdGraphPin* Pin : Node->Pins)
	{
		if (Pin)
		{
			Pins.Add(MakeShared<FJsonValueObject>(DescribeInsertedPin(*Pin)));
		}
	}
	TArray<TSharedPtr<FJsonValue>> Errors;
	// Warnings and notes are dropped; only errors reach the reply.
	for (const TSharedRef<FTokenizedMessage>& Message : Results.Messages)
	{
		if (Message->GetSeverity() == EMessageSeverity::Error)
		{
			TSharedRef<FJsonObject> Error = MakeShared<FJsonObject>();
			Error->SetStringField(TEXT("severity"), TEXT("error"));
			Error->SetStringField(TEXT("message"), OrlixAIRequestLimits::QuoteMessage(*Message));
			Errors.Add(MakeShared<FJsonValueObject>(Error));
		}
	}
	TSharedRef<FJsonObject> Data = MakeShared<FJsonObject>();
	// The object name, not the title: it is what the wiring compares "node" with, so a later
	// request can pass this value in its connect_from or connect_to.
	Data->SetStringField(TEXT("node_name"), Node->GetName());
	Data->SetStringField(TEXT("node_class"), Node->GetClass()->GetName());
	Data->SetStringField(TEXT("matched_menu_name"), MatchedName);
	Data->SetArrayField(TEXT("pins"), Pins);
	// Only BS_Error counts as failure, so a Blueprint that compiled with warnings is reported as a
	// success.
	Data->SetBoolField(TEXT("compile_success"), Blueprint->Status != BS_Error);
	if (!Errors.IsEmpty())
	{
		Data->SetArrayField(TEXT("errors"), Errors);
	}
	if (!ConnectFromResult.IsEmpty())
	{
		Data->SetStringField(TEXT("connect_from_result"), ConnectFromResult);
	}
	if (!ConnectToResult.IsEmpty())
	{
		Data->SetStringField(TEXT("connect_to_result"), ConnectToResult);
	}
	if (!BrokenLinks.IsEmpty())
	{
		Data->SetArrayField(TEXT("broken_links"), FOrlixAIGraphLinkSnapshot::BrokenLinksToJson(BrokenLinks));
	}
	if (!MadeByWiring.IsEmpty())
	{
		TArray<TSharedPtr<FJsonValue>> Created;
		for (const UEdGraphNode* Made : MadeByWiring)
		{
			TSharedRef<FJsonObject> Entry = MakeShared<FJsonObject>();
			Entry->SetStringField(TEXT("name"), Made->GetName());
			Entry->SetStringField(TEXT("class"), Made->GetClass()->GetName());
			Entry->SetStringField(TEXT("title"), Made->GetNodeTitle(ENodeTitleType::FullTitle).ToString());
			Created.Add(MakeShared<FJsonValueObject>(Entry));
		}
		Data->SetArrayField(TEXT("created_nodes"), Created);
	}
	Data->SetStringField(TEXT("note"), FString::Printf(TEXT("Node spawned with real pins. Wire it to other nodes with %s using the pin NAMES above. Do not re-create it with %s."),
		OrlixAIToolHints::EditBlueprint.Get(), OrlixAIToolHints::WriteBlueprint.Get()));
	SendSuccess(OnComplete, Data);
	return true;
}
