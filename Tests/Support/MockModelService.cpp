/*
 * Runs an HTTP server whose two POST routes share one handler: it records the request, takes the
 * next queued reply, waits if that reply is held, and sends it whole or cut short. One mutex
 * guards the queue, the records and the hold state, and one condition variable signals both that a
 * reply is held and that it may go on. The builders further down touch no server state; they only
 * assemble reply bodies, which a test passes to Enqueue before the client sends its request.
 */
#include "MockModelService.h"

// OpenSSL names a type UI, which the engine's reflection keywords already use as a namespace.
#define UI UI_ST
#include <httplib.h>
#undef UI

#include <chrono>
#include <cstdio>

namespace
{
	// Bounds the wait of a held reply, so a test that never calls ReleaseHeld gets the reply late
	// instead of hanging.
	constexpr int HoldLimitSeconds = 60;

	std::string Lower(std::string Text)
	{
		for (char& Character : Text)
		{
			// The cast to unsigned char matters: tolower is undefined for the negative values that
			// a plain char can hold.
			Character = static_cast<char>(std::tolower(static_cast<unsigned char>(Character)));
		}
		return Text;
	}

	std::string Event(const std::string& Type, const std::string& Data)
	{
		// The empty line made by the second line break ends the event; without it a client would
		// keep waiting for more fields.
		return "event: " + Type + "\ndata: " + Data + "\n\n";
	}
}

FMockModelService::FMockModelService()
	: Server(std::make_unique<httplib::Server>())
{
	const auto Handle = [this](const httplib::Request& Request, httplib::Response& Response) {
		FMockModelReply Reply;
		{
			std::unique_lock<std::mutex> Lock(Mutex);
			// This reference holds only while the mutex is locked, since another request can make
			// the vector reallocate. It must not be used after the wait below, which unlocks the
			// mutex.
			FMockModelRequest& Recorded = Requests.emplace_back();
			Recorded.Path = Request.path;
			Recorded.Body = Request.body;
			for (const auto& [Name, Value] : Request.headers)
			{
				// When a header name occurs more than once, the last value visited replaces the
				// earlier ones.
				Recorded.Headers[Lower(Name)] = Value;
			}
			if (Replies.empty())
			{
				Reply.Status = 500;
				Reply.ContentType = "application/json";
				Reply.Body = R"({"type":"error","error":{"type":"api_error","message":"mock reply queue is empty"}})";
			}
			else
			{
				// Taken under the same lock that recorded the request, so the order of the
				// requests matches the order in which replies were handed out.
				Reply = std::move(Replies.front());
				Replies.pop_front();
			}
			if (Reply.bHold)
			{
				// HeldCount is never lowered, so after the first held reply WaitUntilHeld returns
				// true at once for the rest of the service's life.
				++HeldCount;
				Changed.notify_all();
				// Waiting unlocks the mutex, so other requests can be answered and the test can
				// call ReleaseHeld meanwhile.
				Changed.wait_for(Lock, std::chrono::seconds(HoldLimitSeconds), [this] { return bReleased; });
			}
		}
		Response.status = Reply.Status;
		if (Reply.CutAfterBytes >= 0)
		{
			// A cut beyond the end of Body sends all of it, but the transfer still ends without
			// its proper close.
			const std::string Part = Reply.Body.substr(0, static_cast<size_t>(Reply.CutAfterBytes));
			// Part is captured by value because the provider runs after this handler has returned
			// and Reply is gone.
			Response.set_chunked_content_provider(Reply.ContentType, [Part](size_t, httplib::DataSink& Sink) {
				Sink.write(Part.data(), Part.size());
				// Ending the provider without done() drops the connection mid-transfer.
				return false;
			});
			return;
		}
		Response.set_content(Reply.Body, Reply.ContentType);
	};
	Server->Post("/v1/messages", Handle);
	Server->Post("/v1/responses", Handle);
	// Binding comes before the thread starts, so the port is known by the time the constructor
	// returns.
	Port = Server->bind_to_any_port("127.0.0.1");
	ListenThread = std::thread([this] { Server->listen_after_bind(); });
	// Waiting here lets a test send requests at once, and keeps the destructor from stopping a
	// server that has not started yet.
	while (!Server->is_running())
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
}

FMockModelService::~FMockModelService()
{
	// Held handlers must be let go first; otherwise the shutdown would wait for them until their
	// time limit.
	ReleaseHeld();
	Server->stop();
	if (ListenThread.joinable())
	{
		ListenThread.join();
	}
}

std::string FMockModelService::GetBaseUrl() const
{
	return "http://127.0.0.1:" + std::to_string(Port);
}

void FMockModelService::Enqueue(FMockModelReply Reply)
{
	std::lock_guard<std::mutex> Lock(Mutex);
	Replies.push_back(std::move(Reply));
}

std::vector<FMockModelRequest> FMockModelService::GetRequests() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return Requests;
}

size_t FMockModelService::GetRequestCount() const
{
	std::lock_guard<std::mutex> Lock(Mutex);
	return Requests.size();
}

bool FMockModelService::WaitUntilHeld(int TimeoutMs) const
{
	std::unique_lock<std::mutex> Lock(Mutex);
	// The condition is tested before waiting, so a reply that was held before this call counts as
	// well.
	return Changed.wait_for(Lock, std::chrono::milliseconds(TimeoutMs), [this] { return HeldCount > 0; });
}

void FMockModelService::ReleaseHeld()
{
	std::lock_guard<std::mutex> Lock(Mutex);
	// Stays set for good: replies with bHold that are taken later pass without stopping.
	bReleased = true;
	Changed.notify_all();
}

namespace MockModelReplies
{
	std::string JsonQuote(const std::string& Text)
	{
		std::string Quoted = "\"";
		for (const char Character : Text)
		{
			switch (Character)
			{
			case '"': Quoted += "\\\""; break;
			case '\\': Quoted += "\\\\"; break;
			case '\n': Quoted += "\\n"; break;
			case '\r': Quoted += "\\r"; break;
			case '\t': Quoted += "\\t"; break;
			default:
				if (static_cast<unsigned char>(Character) < 0x20)
				{
					char Escape[8];
					std::snprintf(Escape, sizeof(Escape), "\\u%04x", static_cast<unsigned>(Character));
					Quoted += Escape;
				}
				else
				{
					Quoted += Character;
				}
			}
		}
		return Quoted + "\"";
	}

	FAnthropicStream& FAnthropicStream::Thinking(const std::string& Text)
	{
		// Each block takes the next index, so the first block in a chain has 0 and the second 1,
		// whatever their kinds. All events of one block share its index.
		const std::string I = std::to_string(Index++);
		Blocks += Event("content_block_start", R"({"type":"content_block_start","index":)" + I + R"(,"content_block":{"type":"thinking","thinking":""}})");
		Blocks += Event("content_block_delta", R"({"type":"content_block_delta","index":)" + I + R"(,"delta":{"type":"thinking_delta","thinking":)" + JsonQuote(Text) + "}}");
		Blocks += Event("content_block_delta", R"({"type":"content_block_delta","index":)" + I + R"(,"delta":{"type":"signature_delta","signature":"c2lnbmF0dXJl"}})");
		Blocks += Event("content_block_stop", R"({"type":"content_block_stop","index":)" + I + "}");
		return *this;
	}

	FAnthropicStream& FAnthropicStream::Text(const std::string& Text)
	{
		const std::string I = std::to_string(Index++);
		Blocks += Event("content_block_start", R"({"type":"content_block_start","index":)" + I + R"(,"content_block":{"type":"text","text":""}})");
		Blocks += Event("content_block_delta", R"({"type":"content_block_delta","index":)" + I + R"(,"delta":{"type":"text_delta","text":)" + JsonQuote(Text) + "}}");
		Blocks += Event("content_block_stop", R"({"type":"content_block_stop","index":)" + I + "}");
		return *this;
	}

	FAnthropicStream& FAnthropicStream::ToolUse(const std::string& Id, const std::string& Name, const std::string& InputJson)
	{
		const std::string I = std::to_string(Index++);
		// For {"a":1}, seven characters long, Half is 3 and the pieces are {"a and ":1}. Neither
		// parses alone, so a client must join them before reading the input. An odd length puts
		// the extra character in the second piece.
		const size_t Half = InputJson.size() / 2;
		Blocks += Event("content_block_start", R"({"type":"content_block_start","index":)" + I + R"(,"content_block":{"type":"tool_use","id":)" + JsonQuote(Id)
			+ R"(,"name":)" + JsonQuote(Name) + R"(,"input":{}}})");
		for (const std::string& Piece : {InputJson.substr(0, Half), InputJson.substr(Half)})
		{
			Blocks += Event("content_block_delta", R"({"type":"content_block_delta","index":)" + I + R"(,"delta":{"type":"input_json_delta","partial_json":)" + JsonQuote(Piece) + "}}");
		}
		Blocks += Event("content_block_stop", R"({"type":"content_block_stop","index":)" + I + "}");
		return *this;
	}

	FAnthropicStream& FAnthropicStream::Usage(FUsage InUsage)
	{
		// The counts are read only when the stream is put together, so this call may stand
		// anywhere in the chain before Finish or Unfinished.
		UsageCounts = InUsage;
		return *this;
	}

	std::string FAnthropicStream::Unfinished() const
	{
		// The input and cache counts go out in this first event, while the output count here is a
		// fixed 1; the real output count follows in the message_delta that Finish adds.
		const std::string Start = R"({"type":"message_start","message":{"id":"msg_mock","type":"message","role":"assistant","content":[],"model":"mock","stop_reason":null,"usage":{"input_tokens":)"
			+ std::to_string(UsageCounts.Input) + R"(,"output_tokens":1,"cache_read_input_tokens":)" + std::to_string(UsageCounts.CacheRead)
			+ R"(,"cache_creation_input_tokens":)" + std::to_string(UsageCounts.CacheWrite) + "}}}";
		return Event("message_start", Start) + Blocks;
	}

	std::string FAnthropicStream::Finish(const std::string& StopReason) const
	{
		// Builds a new string and leaves the builder as it was, so one builder can give both a
		// finished and an unfinished stream.
		return Unfinished()
			+ Event("message_delta", R"({"type":"message_delta","delta":{"stop_reason":)" + JsonQuote(StopReason) + R"(,"stop_sequence":null},"usage":{"output_tokens":)"
				+ std::to_string(UsageCounts.Output) + "}}")
			+ Event("message_stop", R"({"type":"message_stop"})");
	}

	std::string OpenAIText(const std::string& Text, FUsage Usage, const std::string& FinalEvent)
	{
		// The status follows from the final event: "response.incomplete" gives "incomplete", and a
		// name other than the two tested gives "failed".
		const std::string Status = FinalEvent == "response.completed" ? "completed" : (FinalEvent == "response.incomplete" ? "incomplete" : "failed");
		std::string Stream = Event("response.created", R"({"type":"response.created","sequence_number":0,"response":{"id":"resp_mock","status":"in_progress","output":[]}})");
		Stream += Event("response.output_item.added",
			R"({"type":"response.output_item.added","sequence_number":1,"output_index":0,"item":{"id":"msg_1","type":"message","status":"in_progress","role":"assistant","content":[]}})");
		Stream += Event("response.output_text.delta",
			R"({"type":"response.output_text.delta","sequence_number":2,"item_id":"msg_1","output_index":0,"content_index":0,"delta":)" + JsonQuote(Text) + "}");
		// The full text appears here again after the delta, so a client that adds up both would
		// show it twice. The closing event has an empty output list and brings only the status and
		// the usage, without CacheWrite.
		Stream += Event("response.output_item.done",
			R"({"type":"response.output_item.done","sequence_number":3,"output_index":0,"item":{"id":"msg_1","type":"message","status":"completed","role":"assistant","content":[{"type":"output_text","text":)"
				+ JsonQuote(Text) + R"(,"annotations":[]}]}})");
		Stream += Event(FinalEvent, R"({"type":")" + FinalEvent + R"(","sequence_number":4,"response":{"id":"resp_mock","status":")" + Status
			+ R"(","output":[],"usage":{"input_tokens":)" + std::to_string(Usage.Input) + R"(,"input_tokens_details":{"cached_tokens":)" + std::to_string(Usage.CacheRead)
			+ R"(},"output_tokens":)" + std::to_string(Usage.Output) + "}}}");
		return Stream;
	}

	FMockModelReply AnthropicText(const std::string& Text, const std::string& StopReason, FUsage Usage)
	{
		FMockModelReply Reply;
		Reply.Body = FAnthropicStream().Text(Text).Usage(Usage).Finish(StopReason);
		return Reply;
	}

	FMockModelReply AnthropicToolCall(const std::string& Id, const std::string& Name, const std::string& InputJson, FUsage Usage)
	{
		FMockModelReply Reply;
		Reply.Body = FAnthropicStream().ToolUse(Id, Name, InputJson).Usage(Usage).Finish("tool_use");
		return Reply;
	}

	FMockModelReply AnthropicError(int Status, const std::string& Type, const std::string& Message)
	{
		FMockModelReply Reply;
		Reply.Status = Status;
		// Replaces the event-stream default, since this error is a plain JSON body and not a
		// stream.
		Reply.ContentType = "application/json";
		Reply.Body = R"({"type":"error","error":{"type":)" + JsonQuote(Type) + R"(,"message":)" + JsonQuote(Message) + "}}";
		return Reply;
	}

	FMockModelReply AnthropicStreamError(const std::string& Type, const std::string& Message)
	{
		FMockModelReply Reply;
		// Status stays at the default 200, so the failure shows only in the body: one complete
		// text block, then the error event, with no message_stop.
		Reply.Body = FAnthropicStream().Text("partial").Unfinished()
			+ Event("error", R"({"type":"error","error":{"type":)" + JsonQuote(Type) + R"(,"message":)" + JsonQuote(Message) + "}}");
		return Reply;
	}

	FMockModelReply HtmlGatewayError()
	{
		FMockModelReply Reply;
		Reply.Status = 502;
		Reply.ContentType = "text/html";
		// Deliberately not JSON, so a client that parses error bodies has to cope with one it
		// cannot parse.
		Reply.Body = "<html><head><title>502 Bad Gateway</title></head><body><h1>502 Bad Gateway</h1></body></html>";
		return Reply;
	}
}
