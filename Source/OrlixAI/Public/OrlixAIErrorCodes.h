#pragma once

#include "CoreMinimal.h"

/**
 * Every error code the plug-in answers with. Tool replies carry the upper-case codes in the reply envelope's
 * "error_code"; the tool server's own refusals carry the lower-case codes of the platform's error response.
 */
namespace OrlixAIErrorCodes
{
	// Tool reply envelope.
	inline constexpr const TCHAR* BlueprintNotFound = TEXT("BLUEPRINT_NOT_FOUND");
	inline constexpr const TCHAR* GraphNotFound = TEXT("GRAPH_NOT_FOUND");
	inline constexpr const TCHAR* MissingField = TEXT("MISSING_FIELD");
	inline constexpr const TCHAR* ImportFailed = TEXT("IMPORT_FAILED");
	inline constexpr const TCHAR* ValidationError = TEXT("VALIDATION_ERROR");
	inline constexpr const TCHAR* InvalidJson = TEXT("INVALID_JSON");
	/**
	 * A value a tool cannot store as given: a number that is not finite, past the float range for a float, past
	 * the int32 range or with a fraction for a whole number, outside a property's ClampMin..ClampMax, or a default
	 * its variable's type cannot hold.
	 */
	inline constexpr const TCHAR* InvalidValue = TEXT("INVALID_VALUE");
	// Node insertion, search and layout (NODE_NOT_FOUND is with the edit batch codes).
	inline constexpr const TCHAR* SkeletonMismatch = TEXT("SKELETON_MISMATCH");
	inline constexpr const TCHAR* SchemaMismatch = TEXT("SCHEMA_MISMATCH");
	inline constexpr const TCHAR* SpawnFailed = TEXT("SPAWN_FAILED");
	// The T3D import tool (SCHEMA_MISMATCH is with the insertion codes).
	inline constexpr const TCHAR* InvalidT3D = TEXT("INVALID_T3D");
	// Blueprint structure and class tools.
	inline constexpr const TCHAR* ClassNotFound = TEXT("CLASS_NOT_FOUND");
	/** A member variable the Blueprint does not declare itself. */
	inline constexpr const TCHAR* VariableNotFound = TEXT("VARIABLE_NOT_FOUND");
	/** An interface class that cannot be found, or one the Blueprint does not implement itself. */
	inline constexpr const TCHAR* InterfaceNotFound = TEXT("INTERFACE_NOT_FOUND");
	// Asset creation and management: a folder outside the project's content, a name no asset may carry, a name or
	// path longer than the file system allows. INVALID_NAME and NAME_TOO_LONG also answer any other new name (a
	// member, component, widget, state, section, notify) refused for its characters or its length.
	inline constexpr const TCHAR* OutOfScope = TEXT("OUT_OF_SCOPE");
	inline constexpr const TCHAR* InvalidName = TEXT("INVALID_NAME");
	inline constexpr const TCHAR* NameTooLong = TEXT("NAME_TOO_LONG");
	/** A new, copied, renamed or moved asset whose package another asset already holds. */
	inline constexpr const TCHAR* AssetAlreadyExists = TEXT("ASSET_ALREADY_EXISTS");
	/**
	 * A save that did not reach the disk: an explicit save, or the save a tool makes after its change (the change then
	 * stays in the editor, unsaved, and the message says so).
	 */
	inline constexpr const TCHAR* SaveFailed = TEXT("SAVE_FAILED");
	// Material instance tools.
	inline constexpr const TCHAR* InstanceNotFound = TEXT("INSTANCE_NOT_FOUND");
	inline constexpr const TCHAR* ParentNotFound = TEXT("PARENT_NOT_FOUND");
	// Request size caps: a list longer than its tool takes, refused before anything is changed.
	inline constexpr const TCHAR* TooManyOperations = TEXT("TOO_MANY_OPERATIONS");
	inline constexpr const TCHAR* TooManyEntries = TEXT("TOO_MANY_ENTRIES");
	/** A string argument longer than its kind takes. */
	inline constexpr const TCHAR* StringTooLong = TEXT("STRING_TOO_LONG");
	/** A widget that would sit deeper below its tree's root, or a panel that would hold more children, than a tree keeps. */
	inline constexpr const TCHAR* WidgetTreeTooDeep = TEXT("WIDGET_TREE_TOO_DEEP");
	inline constexpr const TCHAR* TooManyChildren = TEXT("TOO_MANY_CHILDREN");
	/** An in-process call that reached the game thread after the module had shut down. */
	inline constexpr const TCHAR* ModuleShuttingDown = TEXT("MODULE_SHUTTING_DOWN");

	// Graph edit batches, per operation.
	inline constexpr const TCHAR* UnknownAction = TEXT("UNKNOWN_ACTION");
	inline constexpr const TCHAR* NodeNotFound = TEXT("NODE_NOT_FOUND");
	inline constexpr const TCHAR* PinNotFound = TEXT("PIN_NOT_FOUND");
	inline constexpr const TCHAR* ConnectionFailed = TEXT("CONNECTION_FAILED");
	/** A disconnect of two pins that are not linked to each other. */
	inline constexpr const TCHAR* LinkNotFound = TEXT("LINK_NOT_FOUND");
	inline constexpr const TCHAR* InvalidDefault = TEXT("INVALID_DEFAULT");
	inline constexpr const TCHAR* PropertyNotFound = TEXT("PROPERTY_NOT_FOUND");
	inline constexpr const TCHAR* InvalidPropertyValue = TEXT("INVALID_PROPERTY_VALUE");
	inline constexpr const TCHAR* NotAnAnimNode = TEXT("NOT_AN_ANIM_NODE");
	inline constexpr const TCHAR* PinNotToggleable = TEXT("PIN_NOT_TOGGLEABLE");
	// Animation asset tool (SKELETON_MISMATCH is with the insertion codes).
	inline constexpr const TCHAR* AssetNotFound = TEXT("ASSET_NOT_FOUND");
	inline constexpr const TCHAR* UnsupportedAsset = TEXT("UNSUPPORTED_ASSET");
	inline constexpr const TCHAR* WrongAssetType = TEXT("WRONG_ASSET_TYPE");
	inline constexpr const TCHAR* SlotExists = TEXT("SLOT_EXISTS");
	inline constexpr const TCHAR* SlotNotFound = TEXT("SLOT_NOT_FOUND");
	inline constexpr const TCHAR* AnimNotFound = TEXT("ANIM_NOT_FOUND");
	inline constexpr const TCHAR* IndexOutOfRange = TEXT("INDEX_OUT_OF_RANGE");
	/** A segment whose "end_time" lies before its "start_time", or either outside its animation. */
	inline constexpr const TCHAR* InvalidSegmentTimes = TEXT("INVALID_SEGMENT_TIMES");
	/** A section or notify time outside the asset's length. */
	inline constexpr const TCHAR* TimeOutOfRange = TEXT("TIME_OUT_OF_RANGE");
	inline constexpr const TCHAR* SectionExists = TEXT("SECTION_EXISTS");
	inline constexpr const TCHAR* SectionNotFound = TEXT("SECTION_NOT_FOUND");
	inline constexpr const TCHAR* NotifyClassNotFound = TEXT("NOTIFY_CLASS_NOT_FOUND");
	inline constexpr const TCHAR* NotifyClassMismatch = TEXT("NOTIFY_CLASS_MISMATCH");
	inline constexpr const TCHAR* NotifyNotFound = TEXT("NOTIFY_NOT_FOUND");
	inline constexpr const TCHAR* InvalidAxis = TEXT("INVALID_AXIS");
	inline constexpr const TCHAR* AxisSetFailed = TEXT("AXIS_SET_FAILED");
	inline constexpr const TCHAR* SampleRejected = TEXT("SAMPLE_REJECTED");
	inline constexpr const TCHAR* EditRejected = TEXT("EDIT_REJECTED");
	inline constexpr const TCHAR* DeleteFailed = TEXT("DELETE_FAILED");
	// State machine tool.
	/** A transition name or state pair that several transitions answer to. */
	inline constexpr const TCHAR* AmbiguousTransition = TEXT("AMBIGUOUS_TRANSITION");
	// Agent routes: the run and session routes answer lower-case codes, the answer route upper-case ones.
	inline constexpr const TCHAR* AgentInvalidJson = TEXT("invalid_json");
	inline constexpr const TCHAR* AgentMissingInput = TEXT("missing_input");
	inline constexpr const TCHAR* AgentNoOrlixSession = TEXT("no_orlix_session");
	inline constexpr const TCHAR* AgentNoApiKey = TEXT("no_api_key");
	/** A run route "max_steps" that is not a number. */
	inline constexpr const TCHAR* AgentInvalidMaxSteps = TEXT("invalid_max_steps");
	inline constexpr const TCHAR* AgentMissingId = TEXT("missing_id");
	/** A session id from outside that is not of the session-id form. */
	inline constexpr const TCHAR* AgentInvalidSessionId = TEXT("invalid_session_id");
	/** A session whose file is larger than a session may be to be loaded. */
	inline constexpr const TCHAR* AgentSessionTooLarge = TEXT("session_too_large");
	inline constexpr const TCHAR* InvalidBody = TEXT("INVALID_BODY");
	inline constexpr const TCHAR* NoPendingQuestion = TEXT("NO_PENDING_QUESTION");

	// Tool server refusals (platform error responses).
	inline constexpr const TCHAR* OriginForbidden = TEXT("origin_forbidden");
	inline constexpr const TCHAR* AuthNotInitialized = TEXT("auth_not_initialized");
	inline constexpr const TCHAR* Unauthorized = TEXT("unauthorized");
	inline constexpr const TCHAR* BodyTooLarge = TEXT("body_too_large");
	/** The image route's file is larger than the route serves. */
	inline constexpr const TCHAR* ImageTooLarge = TEXT("image_too_large");
}
