#pragma once
#include "backend/Backend.h"
#include "backend/HttpServer.h"
#include "backend/Storage.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <memory>
#include <string>
#include <thread>

// A backend on a free loopback port with a fresh database, driven over real HTTP.
class BackendFixture : public ::testing::Test
{
protected:
    struct Account
    {
        std::string email;
        std::string nick;
        std::string password;
        std::string token;
        std::string id;
    };

    void SetUp() override;
    void TearDown() override;

    std::string Post(const std::string& script, const std::string& action, const httplib::Params& form,
                     const std::string& query = "");
    std::string Get(const std::string& path, int* status = nullptr);
    // Signs up, validates through the outboxed code and logs in.
    Account Register(const std::string& email, const std::string& nick, const std::string& password = "sea-dog-42");
    std::string LatestCode(const std::string& email);
    std::string Query1(const std::string& sql, const std::vector<backend::SqlValue>& params = {});

    static std::string Tag(const std::string& body, const std::string& name);
    static bool IsSuccess(const std::string& body) { return Tag(body, "Status") == "Success"; }

    std::int64_t now_ = 1700000000;
    int port_ = 0;
    std::filesystem::path dir_;
    // The store under test: SQLite by default, PostgreSQL when VARNHOLT_TEST_STORE=postgresql (then
    // VARNHOLT_TEST_POSTGRES_URL names a server where each test makes a database of its own).
    std::unique_ptr<backend::Storage> storage_;
    std::string pgAdminUrl_;
    std::string pgDatabase_;
    std::unique_ptr<backend::Backend> backend_;
    std::unique_ptr<backend::HttpServer> server_;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
};
