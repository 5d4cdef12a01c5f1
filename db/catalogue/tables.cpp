// The ERP's tables and indexes (catalogue.h), schema by schema.
#include "db/catalogue/catalogue.h"

namespace dorvel::catalogue {

const std::vector<std::string>& schemas() {
    static const std::vector<std::string> names{"dorvel", "dorvel_ven", "dorvel_pcp", "dorvel_fis", "dorvel_mat"};
    return names;
}

const std::vector<Table>& tables() {
    static const std::vector<Table> all{
        // Core schema: the server's own tables (database users, the
        // application role, company permissions, error-message translations)
        // and the handoff table. On the server database users are login roles.
        {.schema = "dorvel",
         .name = "usuario_banco",
         .columns = {text("usuario").primary().checked("length(usuario) > 0 AND usuario = upper(usuario)"),
                     blob("senha_salt").notNull(), blob("senha_hash").notNull(),
                     integer("iteracoes").notNull().checked("iteracoes > 0"), dateTime("alterado_em").notNull()},
         .engines = Engines::EmbeddedOnly,
         .keyOrdered = true},
        // The role's password as a PBKDF2 hash on the embedded engine; on
        // the server the login role of this database that takes the role's
        // place, whose password the server itself keeps and checks.
        {.schema = "dorvel",
         .name = "funcao_banco",
         .columns = {text("funcao").primary().checked("length(funcao) > 0 AND funcao = upper(funcao)"),
                     blob("senha_salt").notNull(), blob("senha_hash").notNull(),
                     integer("iteracoes").notNull().checked("iteracoes > 0"), dateTime("alterado_em").notNull()},
         .engines = Engines::EmbeddedOnly,
         .keyOrdered = true},
        {.schema = "dorvel",
         .name = "funcao_banco",
         .columns = {text("funcao").primary().checked("length(funcao) > 0 AND funcao = upper(funcao)"),
                     text("login").notNull().isUnique(),
                     dateTime("alterado_em").notNull().byDefault("LOCALTIMESTAMP(0)")},
         .engines = Engines::ServerOnly},
        {.schema = "dorvel",
         .name = "permissao_empresa",
         .columns = {text("usuario").notNull().refers("usuario_banco", "usuario", true),
                     integer("codigo_empresa").notNull()},
         .constraints = {"PRIMARY KEY (usuario, codigo_empresa)"},
         .keyOrdered = true},
        {"dorvel",
         "mensagem_erro",
         {text("chave").primary(), text("padrao").notNull(), text("mensagem").notNull(),
          integer("prioridade").notNull().byDefault("100")}},
        // Written by the host before it loads the module; the rows carry a
        // password, so they never reach a file.
        {.schema = "dorvel",
         .name = "dorvel_session",
         .columns = {text("NAME"), text("C_VALUE"), number("N_VALUE")},
         .kind = Kind::SessionPrivate},

        // Sales schema: products, product receptions, loading manifests,
        // orders and the lots shipped on each order item.
        {"dorvel_ven",
         "produto",
         {key("sequencial_produto"), integer("codigo_produto").notNull().isUnique(), text("descricao").notNull(),
          text("especie_volume").notNull().byDefault("'CX'"), text("unidade").notNull().byDefault("'KG'"),
          text("especie_animal").checked("especie_animal IN ('BOVINO', 'SUINO')"), real("peso_medio_caixa"),
          text("conta_contabil")}},
        {"dorvel_ven",
         "recepcao_produto",
         {key("id_recepcao_produto"), integer("codigo_empresa").notNull(), integer("id_entidade"),
          date("data_recepcao").notNull(), text("nota_fiscal"), text("tipo_certificado"), text("certificado_sanitario"),
          integer("utiliza_rastreabilidade_abate")
              .notNull()
              .byDefault("0")
              .checked("utiliza_rastreabilidade_abate IN (0, 1)")}},
        {"dorvel_ven",
         "romaneio",
         {key("sequencial_romaneio"), integer("codigo_empresa").notNull(), dateTime("data").notNull(),
          dateTime("data_saida"), text("situacao").notNull().byDefault("'A'").checked("situacao IN ('A', 'F')"),
          text("lacre_inspecao"), text("placa_veiculo"), text("motorista")}},
        {"dorvel_ven",
         "pedido",
         {key("sequencial_pedido"), integer("codigo_empresa").notNull(), integer("numero_pedido").notNull(),
          text("cliente").notNull(), date("data_pedido").notNull(), date("data_faturamento"),
          integer("sequencial_romaneio").refers("romaneio", "sequencial_romaneio")},
         {"UNIQUE (codigo_empresa, numero_pedido)"}},
        {"dorvel_ven",
         "item_pedido",
         {key("sequencial_item_pedido"), integer("sequencial_pedido").notNull().refers("pedido", "sequencial_pedido"),
          integer("sequencial_produto").notNull().refers("produto", "sequencial_produto"),
          integer("quantidade_caixas").notNull(), real("peso").notNull(), real("valor_unitario")}},
        {"dorvel_ven",
         "item_pedido_lote",
         {key("id_item_pedido_lote"),
          integer("sequencial_item_pedido").notNull().refers("item_pedido", "sequencial_item_pedido"),
          real("peso").notNull()}},

        // Production schema: production-table items, traced reception items
        // and the production lots (one lot is one box).
        {"dorvel_pcp",
         "item_tabela_pcp",
         {key("id_item_tabela_pcp"), integer("codigo_empresa").notNull(), integer("sequencial_produto").notNull(),
          text("descricao").notNull(), integer("sif")}},
        {"dorvel_pcp",
         "recepcao_item_rastreado",
         {key("id_recepcao_item_rastreado"), integer("id_recepcao_produto").notNull(),
          integer("sequencial_produto").notNull(), integer("quantidade_animais"), integer("sif"), text("tipo"),
          text("documento"), date("data_producao")}},
        {"dorvel_pcp",
         "lote_entrada",
         {key("id_lote_entrada"), integer("codigo_empresa").notNull(), integer("sequencial_produto").notNull(),
          integer("id_item_tabela_pcp").refers("item_tabela_pcp", "id_item_tabela_pcp"),
          integer("id_rastreio_origem").refers("recepcao_item_rastreado", "id_recepcao_item_rastreado"),
          integer("id_recepcao_origem"), integer("id_item_pedido_lote"), real("peso").notNull(),
          date("data_impressa").notNull(), integer("codigo_sif")}},

        // Fiscal schema: companies, the accounting ledger and the
        // inconsistencies a session's accounting run recorded.
        {"dorvel_fis",
         "empresa",
         {key("codigo_empresa"), text("razao_social").notNull(), text("nome_fantasia"), text("cnpj").isUnique(),
          text("cidade"), text("uf"), integer("sif"), text("conta_clientes"), blob("logotipo")}},
        {"dorvel_fis",
         "lancamento_contabil",
         {key("id_lancamento").generated(), integer("codigo_empresa").notNull().refers("empresa", "codigo_empresa"),
          date("data").notNull(), text("especie").notNull(), text("documento").notNull(),
          text("conta_contabil").notNull(), text("natureza").notNull().checked("natureza IN ('D', 'C')"),
          real("valor").notNull(), text("historico")}},
        {.schema = "dorvel_fis",
         .name = "inconsistencia_contabilizacao",
         .columns = {integer("CODIGO_EMPRESA"), date("DATA"), integer("CHAVE"), text("ESPECIE"), text("DOCUMENTO"),
                     text("DESCRICAO_ERRO")},
         .kind = Kind::SessionPrivate},

        // Materials schema: suppliers.
        {"dorvel_mat",
         "fornecedor",
         {key("id_entidade"), text("razao_social").notNull(), text("cnpj_cpf").isUnique(), text("cidade"), text("uf"),
          integer("sif")}},
    };
    return all;
}

const std::vector<Index>& indexes() {
    static const std::vector<Index> all{
        {"dorvel", "mensagem_erro_prioridade", "mensagem_erro", "prioridade, chave"},

        {"dorvel_ven", "pedido_empresa_faturamento", "pedido", "codigo_empresa, data_faturamento, sequencial_romaneio"},
        // The same range written over day numbers, julianday(data_faturamento),
        // as tools that compare dates with and without a time part write it.
        {.schema = "dorvel_ven",
         .name = "pedido_empresa_faturamento_dia",
         .table = "pedido",
         .terms = "codigo_empresa, julianday(data_faturamento)",
         .engines = Engines::EmbeddedOnly},
        {"dorvel_ven", "pedido_romaneio", "pedido", "sequencial_romaneio"},
        {"dorvel_ven", "item_pedido_pedido", "item_pedido", "sequencial_pedido"},
        {"dorvel_ven", "item_pedido_lote_item", "item_pedido_lote", "sequencial_item_pedido"},
        {"dorvel_ven", "romaneio_empresa_situacao_saida", "romaneio", "codigo_empresa, situacao, data_saida"},
        {"dorvel_ven", "recepcao_produto_empresa_data", "recepcao_produto", "codigo_empresa, data_recepcao"},

        {"dorvel_pcp", "lote_entrada_item_pedido_lote", "lote_entrada", "id_item_pedido_lote"},
        // Partial: the report's "id_rastreio_origem is null" must not look
        // selective to the planner.
        {"dorvel_pcp", "lote_entrada_rastreio_origem", "lote_entrada", "id_rastreio_origem",
         "id_rastreio_origem IS NOT NULL"},
        {"dorvel_pcp", "recepcao_item_rastreado_recepcao", "recepcao_item_rastreado",
         "id_recepcao_produto, sequencial_produto"},
        {"dorvel_pcp", "item_tabela_pcp_empresa_produto", "item_tabela_pcp", "codigo_empresa, sequencial_produto"},

        {"dorvel_fis", "lancamento_contabil_documento", "lancamento_contabil", "codigo_empresa, especie, documento"},
    };
    return all;
}

}  // namespace dorvel::catalogue
