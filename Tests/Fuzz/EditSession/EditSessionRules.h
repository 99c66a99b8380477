#pragma once

// What each tool may change and what its reply promises. Before a call the harness reads, from the objects the
// call names, what the call is allowed to change (its grants: a node it deletes and the links of that node, a
// widget it removes and the widgets under it, a component it sets, ...). After the call every fact of the project
// that is gone or changed must be covered by a grant of an operation that reported success, or named in the reply
// (a link the reply says it broke). A call or a batch that reported failure, or that says it was rolled back,
// changes nothing at all. Then the reply's own promises are checked against the objects: a name it reports exists
// with exactly that spelling, an address it reports leads to the object the operation made or named, a link the
// paste asked for exists, what it created is named in it.
#include "CoreMinimal.h"
#include "EditSessionCall.h"
#include "EditSessionLedger.h"
#include "EditSessionModel.h"

class UBlueprint;
class UEdGraphNode;

class FEditSessionGrants
{
public:
	/** Every fact of Package may change when Operation succeeds (INDEX_NONE: when the call succeeds). */
	void AllowPackage(const FString& Package, int32 Operation = INDEX_NONE);
	/** Facts of Package with this subject may change; a subject ending in "*" matches every subject it begins. */
	void AllowSubject(const FString& Package, const FString& Subject, int32 Operation = INDEX_NONE);
	/** Facts of any package whose text holds Text may change. */
	void AllowMention(const FString& Text, int32 Operation = INDEX_NONE);
	/** Keeps the grants of what succeeded: the call's own when it succeeded and was not rolled back, and each succeeded operation's. */
	void Settle(const FEditSessionReply& Reply);
	/** Whether the fact may be gone after the call: granted, or a link one of whose wires the reply names at both ends. */
	bool Allows(const FEditSessionFactRef& Fact, const FString& ReplyText) const;
	/** Whether any fact may change at all (false after a failure or a roll-back). */
	bool AllowsAnyChange() const { return !Grants.IsEmpty(); }

private:
	enum class EKind : uint8
	{
		Package,
		Subject,
		Mention,
	};
	struct FGrant
	{
		EKind Kind;
		FString Package;
		FString Value;
		int32 Operation;
	};
	TArray<FGrant> Grants;
};

/** A widget of a Widget Blueprint's tree by its exact name, with its panel's name (empty for none). */
struct FEditSessionWidgetPlace
{
	FString Name;
	FString Parent;
};

/** What the harness reads of the project before a call, for its grants and for checking its reply. */
/** A link pasted node text asks for to a pin of a node already in the graph, and the block that asks for it. */
struct FEditSessionPastedLink
{
	const UEdGraphNode* Node = nullptr;
	FGuid PinId;
	FString Block;
};

struct FEditSessionCallContext
{
	UBlueprint* Blueprint = nullptr;
	FString Package;
	/** Packages of the loaded Blueprints that derive from the call's Blueprint. */
	TArray<FString> Descendants;
	/** Every node of the call's Blueprint before the call. */
	TSet<const UEdGraphNode*> NodesBefore;
	int32 StatusBefore = 0;
	/** manage_asset: the package of the asset it names, found before the call moves or deletes it. */
	FString AssetPackage;
	/** edit_widget: the widgets of the tree before the call. */
	TArray<FEditSessionWidgetPlace> WidgetsBefore;
	/**
	 * inject_t3d: existing nodes' pins (by node and pin id) that the pasted text links to from a pin of their own
	 * kind, each with the name of the block that asks for the link.
	 */
	TArray<FEditSessionPastedLink> PastedLinks;
	FEditSessionGrants Grants;
};

namespace EditSessionRules
{
	/** Reads the call's targets and what it may change; run before the call. */
	FEditSessionCallContext Prepare(const FEditSessionCall& Call);
	/**
	 * After the call: what the reply promises, checked against the project; updates the ledger with what the call
	 * created, deleted, renamed and reported. Each broken promise is one line in OutFailures.
	 */
	void CheckReply(FOrlixAIModule& Module, const FEditSessionCall& Call, const FEditSessionReply& Reply, const FEditSessionCallContext& Context,
		FEditSessionLedger& Ledger, int32 CallIndex, TArray<FString>& OutFailures);
	/**
	 * Structure the editor never lets a Blueprint that compiles clean have: a function graph without exactly one
	 * entry, an animation graph without exactly one output pose, a state machine node without its graph. One line
	 * per Blueprint that has such a graph and still reports a clean compile.
	 */
	void CheckStructure(const TArray<UBlueprint*>& Blueprints, TArray<FString>& OutFailures);
	/**
	 * A Widget Blueprint's tree is a tree: every widget of it is held by one panel at most (the root by none), is
	 * reached once from the root, and its slot holds it. One line per widget that breaks it; nothing for any other
	 * Blueprint.
	 */
	void CheckWidgetTree(const UBlueprint* Blueprint, TArray<FString>& OutFailures);
	/** The object a graph address stands for: the GUID of the node that owns the graph, or the graph's own. */
	FString GraphIdentity(const class UEdGraph* Graph);
}
