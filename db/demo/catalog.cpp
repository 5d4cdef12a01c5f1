/*
 * Supplies the constant records that demo data is drawn from, and formats company numbers with
 * computed check digits. Each list is a function-local static, built on the first call and
 * returned by const reference, so callers share one copy and may keep references to its elements
 * while the program runs. Companies, products and suppliers are tied together only by Species: a
 * company's lines select the products and suppliers that suit it. The number formatter keeps no
 * state, so the same base gives the same text each time.
 */
#include "db/demo/catalog.h"

#include <cstdio>

namespace dorvel::embedded::demo {

// The codes 1 to 5 are also written out in writeAccounts (demo_data.cpp), which grants companies
// by number; a company added here is visible to no demo user until it is granted there. The shares
// are relative weights that now add up to 100, so company 1 stands for 30 of 100 parts. Company 4
// has neither a customer account nor a logo, which keeps the case of missing accounting setup in
// the data.
const std::vector<Company>& companies() {
    static const std::vector<Company> all{
        {1,
         "Frigorífico Serra Bonita Ltda",
         "Serra Bonita",
         "Barretos",
         "SP",
         1245,
         "1.1.2.01.001",
         true,
         0x9B1B1B,
         {Species::Bovino},
         30},
        {2,
         "Frigorífico Vale do Taquari S/A",
         "Vale do Taquari",
         "Lajeado",
         "RS",
         2877,
         "1.1.2.01.001",
         true,
         0x1F5C99,
         {Species::Bovino, Species::Suino},
         25},
        {3,
         "Carnes Pampa Gaúcho Ltda",
         "Pampa Gaúcho",
         "Bagé",
         "RS",
         3310,
         "1.1.2.01.002",
         true,
         0x2E7D32,
         {Species::Bovino},
         15},
        {4,
         "Frigorífico Boi Dourado Ltda",
         "Boi Dourado",
         "Araguaína",
         "TO",
         4120,
         std::nullopt,
         false,
         0,
         {Species::Bovino},
         15},
        {5,
         "Suínos Oeste Catarinense Ltda",
         "Oeste Catarinense",
         "Chapecó",
         "SC",
         1980,
         "1.1.2.01.001",
         true,
         0xC77700,
         {Species::Suino},
         15},
    };
    return all;
}

// Weights are whole grams and prices whole cents per kilogram, so both must be scaled before use:
// a box of product 1 weighs 18000 g = 18 kg and at 68.90 per kg is worth 1240.20. Both numbers
// must stay distinct, since the produto table has sequencial_produto as its key and codigo_produto
// as unique. Products 14, 16 and 25 have no revenue account, one or more in each species.
const std::vector<Product>& products() {
    using S = Species;
    static const std::vector<Product> all{
        {1, 1001, "Picanha bovina resfriada", S::Bovino, 18000, 6890, "3.1.1.01.001"},
        {2, 1002, "Contrafilé bovino resfriado", S::Bovino, 22000, 4590, "3.1.1.01.001"},
        {3, 1003, "Alcatra bovina resfriada", S::Bovino, 20000, 4290, "3.1.1.01.001"},
        {4, 1004, "Maminha bovina resfriada", S::Bovino, 16000, 4190, "3.1.1.01.001"},
        {5, 1005, "Fraldinha bovina resfriada", S::Bovino, 18000, 3890, "3.1.1.01.001"},
        {6, 1006, "Filé mignon bovino resfriado", S::Bovino, 15000, 7490, "3.1.1.01.001"},
        {7, 1007, "Coxão mole bovino congelado", S::Bovino, 25000, 3590, "3.1.1.01.002"},
        {8, 1008, "Coxão duro bovino congelado", S::Bovino, 25000, 3290, "3.1.1.01.002"},
        {9, 1009, "Patinho bovino congelado", S::Bovino, 24000, 3490, "3.1.1.01.002"},
        {10, 1010, "Lagarto bovino congelado", S::Bovino, 22000, 3390, "3.1.1.01.002"},
        {11, 1011, "Acém bovino congelado", S::Bovino, 27000, 2690, "3.1.1.01.002"},
        {12, 1012, "Paleta bovina congelada", S::Bovino, 27000, 2790, "3.1.1.01.002"},
        {13, 1013, "Costela bovina congelada", S::Bovino, 28000, 2390, "3.1.1.01.002"},
        {14, 1014, "Cupim bovino congelado", S::Bovino, 20000, 3190, std::nullopt},
        {15, 1015, "Músculo bovino congelado", S::Bovino, 25000, 2590, "3.1.1.01.002"},
        {16, 1016, "Fígado bovino congelado", S::Bovino, 20000, 1490, std::nullopt},
        {17, 2001, "Lombo suíno resfriado", S::Suino, 18000, 2290, "3.1.1.02.001"},
        {18, 2002, "Pernil suíno congelado", S::Suino, 24000, 1590, "3.1.1.02.001"},
        {19, 2003, "Costela suína congelada", S::Suino, 22000, 1890, "3.1.1.02.001"},
        {20, 2004, "Barriga suína resfriada", S::Suino, 20000, 2190, "3.1.1.02.001"},
        {21, 2005, "Paleta suína congelada", S::Suino, 24000, 1490, "3.1.1.02.001"},
        {22, 2006, "Bisteca suína resfriada", S::Suino, 18000, 1990, "3.1.1.02.001"},
        {23, 2007, "Filé mignon suíno resfriado", S::Suino, 12000, 2990, "3.1.1.02.001"},
        {24, 2008, "Copa lombo suína resfriada", S::Suino, 16000, 2490, "3.1.1.02.001"},
        {25, 2009, "Toucinho suíno congelado", S::Suino, 25000, 990, std::nullopt},
        {26, 2010, "Pé suíno congelado", S::Suino, 20000, 790, "3.1.1.02.002"},
    };
    return all;
}

// The ids are distinct, as the key id_entidade of the fornecedor table requires; beef suppliers
// count from 101 and pork suppliers from 201. Both species have suppliers with an inspection
// number and suppliers without one, so code reading sif must handle the empty case for either.
const std::vector<Supplier>& suppliers() {
    using S = Species;
    static const std::vector<Supplier> all{
        {101, "Agropecuária Santa Luzia Ltda", "Rio Verde", "GO", std::nullopt, S::Bovino},
        {102, "Fazenda Boa Esperança", "Campo Grande", "MS", std::nullopt, S::Bovino},
        {103, "Pecuária Pantanal Ltda", "Corumbá", "MS", std::nullopt, S::Bovino},
        {104, "Fazenda Três Marias", "Uberaba", "MG", std::nullopt, S::Bovino},
        {105, "Agropecuária Campos Gerais Ltda", "Ponta Grossa", "PR", std::nullopt, S::Bovino},
        {106, "Fazenda Santa Rita do Araguaia", "Gurupi", "TO", std::nullopt, S::Bovino},
        {107, "Frigorífico Rio Pardo Ltda", "Ribeirão Preto", "SP", 2215, S::Bovino},
        {108, "Frigorífico Cerrado Norte Ltda", "Palmas", "TO", 2650, S::Bovino},
        {109, "Cooperativa Regional Serrana", "Lages", "SC", 3021, S::Bovino},
        {110, "Frigorífico Mata Atlântica Ltda", "Registro", "SP", 3589, S::Bovino},
        {201, "Granja São Roque", "Concórdia", "SC", std::nullopt, S::Suino},
        {202, "Suinocultura Vale do Uruguai Ltda", "Seara", "SC", std::nullopt, S::Suino},
        {203, "Granja Bom Jesus", "Toledo", "PR", std::nullopt, S::Suino},
        {204, "Cooperativa Agroindustrial Alfa", "Chapecó", "SC", 1703, S::Suino},
        {205, "Frigorífico Planalto Suínos Ltda", "Passo Fundo", "RS", 4410, S::Suino},
    };
    return all;
}

// Bare names without a key: the catalogue has no customer table, and an order holds its customer
// as text in pedido.cliente.
const std::vector<std::string>& customers() {
    static const std::vector<std::string> all{
        "Supermercados Bom Preço Ltda",
        "Atacadão Central de Carnes Ltda",
        "Distribuidora Paulista de Alimentos",
        "Rede Econômica de Supermercados S/A",
        "Churrascaria Gaúcha Tchê Ltda",
        "Açougue e Mercearia Dois Irmãos",
        "Comercial de Alimentos Litoral Norte",
        "Restaurante Sabor do Campo Ltda",
        "Casa de Carnes Estrela Ltda",
        "Mercado Boi na Brasa Ltda",
        "Distribuidora Nordeste Frios Ltda",
        "Supermercado Família Feliz Ltda",
        "Frios e Laticínios Minas Gerais Ltda",
        "Atacado Centro-Oeste de Alimentos",
        "Hipermercado Grande Rio S/A",
        "Cozinha Industrial Refeições Sul Ltda",
        "Empório das Carnes Nobres Ltda",
        "Distribuidora Amazônia Alimentos Ltda",
        "Rede Super Compras Ltda",
        "Exportadora Porto Seguro Trading Ltda",
    };
    return all;
}

// Names only, as for customers; a manifest holds its driver as text in romaneio.motorista.
const std::vector<std::string>& drivers() {
    static const std::vector<std::string> all{
        "João Batista da Silva", "Carlos Eduardo Pereira", "Antônio Carlos Souza", "José Roberto Oliveira",
        "Marcos Vinícius Lima",  "Paulo César Rodrigues",  "Luiz Fernando Alves",  "Francisco das Chagas Costa",
        "Sebastião Ribeiro",     "Valdir Schneider",       "Ademir Zanella",       "Rogério Conceição",
    };
    return all;
}

// Takes the last twelve decimal digits of base, appends two check digits and punctuates the
// result. Base 12 gives 00.000.000/0012-44: the first sum is 1*3 + 2*2 = 7, so the digit is 11 - 7
// = 4; the second is 1*4 + 2*3 + 4*2 = 18, which leaves 7 and gives 4 again.
std::string cnpj(std::uint64_t base) {
    int digits[14];
    // Fills from the right, so a short base gets leading zeros. Digits above the twelfth are
    // dropped: bases that differ by a multiple of 10^12 give the same number, which the unique
    // number columns would reject.
    for (int i = 11; i >= 0; --i) {
        digits[i] = static_cast<int>(base % 10);
        base /= 10;
    }
    auto check = [&](int count) {
        static const int weights[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
        int sum = 0;
        // The offset aligns the weights to the right, so the last digit counted has weight 2 in
        // both passes: 12 digits start at weights[1], 13 digits at weights[0].
        for (int i = 0; i < count; ++i) sum += digits[i] * weights[13 - count + i];
        const int rest = sum % 11;
        // Remainders 0 and 1 would give 11 and 10, which are not single digits, so they become 0.
        return rest < 2 ? 0 : 11 - rest;
    };
    // The order matters: the second check digit is computed over thirteen digits, the first check
    // digit among them.
    digits[12] = check(12);
    digits[13] = check(13);
    // Fourteen digits, four punctuation marks and the terminating null fill the 19 characters
    // exactly.
    char text[19];
    std::snprintf(text, sizeof text, "%d%d.%d%d%d.%d%d%d/%d%d%d%d-%d%d", digits[0], digits[1], digits[2], digits[3],
                  digits[4], digits[5], digits[6], digits[7], digits[8], digits[9], digits[10], digits[11], digits[12],
                  digits[13]);
    return text;
}

}  // namespace dorvel::embedded::demo
