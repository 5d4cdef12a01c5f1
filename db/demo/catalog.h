#pragma once
// The fixed part of the demo data: meat-packing companies, beef and pork cuts,
// suppliers, customers and drivers.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dorvel::embedded::demo {

enum class Species { Bovino, Suino };

struct Company {
    std::int64_t codigo;
    std::string razaoSocial;
    std::string nomeFantasia;
    std::string cidade;
    std::string uf;
    std::int64_t sif;
    std::optional<std::string> contaClientes;  // none: its accounting is not set up
    bool hasLogo;
    std::uint32_t logoColor;     // 0xRRGGBB
    std::vector<Species> lines;  // what it slaughters and sells
    int share;                   // relative volume
};

struct Product {
    std::int64_t sequencial;
    std::int64_t codigo;
    std::string descricao;
    Species species;
    int boxGrams;  // nominal weight of one box
    int pricePerKgCents;
    std::optional<std::string> conta;  // none: revenue account missing
};

struct Supplier {
    std::int64_t idEntidade;
    std::string razaoSocial;
    std::string cidade;
    std::string uf;
    std::optional<std::int64_t> sif;  // slaughterhouses have one, farms none
    Species species;
};

const std::vector<Company>& companies();
const std::vector<Product>& products();
const std::vector<Supplier>& suppliers();
const std::vector<std::string>& customers();
const std::vector<std::string>& drivers();

// A company or person number with valid check digits.
std::string cnpj(std::uint64_t base);

}  // namespace dorvel::embedded::demo
