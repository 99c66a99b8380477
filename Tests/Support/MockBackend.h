#pragma once

#include "CoreMinimal.h"
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// What the mock backend answers on one route.
struct FMockBackendReply
{
	int Status = 200;
	std::string Body;
	std::string ContentType = "application/json";
	// Waited before answering (cut short when the mock stops).
	int DelayMs = 0;
	// Closes the connection after reading the request, without an answer.
	bool bDropConnection = false;
	// Announces more bytes than it sends, then closes: a body cut short.
	bool bCutBody = false;
};

// A request as the mock received it: headers in the order they came, names as sent.
struct FMockBackendRequest
{
	std::string Method;
	std::string Path;
	std::vector<std::pair<std::string, std::string>> Headers;
	std::string Body;

	// The first header of that name (ignoring case), empty when absent.
	std::string Header(const std::string& Name) const;
	// The names of the headers in the order received.
	std::vector<std::string> HeaderNames() const;
};

// The product backend's stand-in on a free 127.0.0.1 port: answers by method and path with programmed replies
// (404 "{}" for a route without one) and records every request. One request per connection, closed after the reply.
// Point the client at it with ORLIX_BACKEND_URL=GetOrigin().
class FMockBackend
{
public:
	FMockBackend();
	~FMockBackend();
	FMockBackend(const FMockBackend&) = delete;
	FMockBackend& operator=(const FMockBackend&) = delete;

	uint32 GetPort() const { return Port; }
	// "http://127.0.0.1:<port>"
	std::string GetOrigin() const;

	void SetRoute(const std::string& Method, const std::string& Path, const FMockBackendReply& Reply);
	std::vector<FMockBackendRequest> GetRequests() const;
	size_t CountRequests(const std::string& Method, const std::string& Path) const;
	void ClearRequests();

	// Stops listening and waits for the connections being served.
	void Stop();

private:
	void AcceptLoop();
	void Serve(int Connection);
	void Answer(int Connection, const FMockBackendReply& Reply);

	int ListenSocket = -1;
	uint32 Port = 0;
	std::atomic<bool> bStopping{false};
	std::thread AcceptThread;
	mutable std::mutex Lock;
	std::condition_variable StopSignal;
	std::map<std::pair<std::string, std::string>, FMockBackendReply> Routes;
	std::vector<FMockBackendRequest> Requests;
	std::vector<std::thread> Connections;
};
